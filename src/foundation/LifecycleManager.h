// Relays the app entering the foreground or the background to subscribers, except while relaying is
// switched off (an advert on screen takes the foreground itself). On the desktop the signals come from the
// window: focus lost or minimised is the background, focus regained or restored the foreground.
#pragma once

#include "engine/input/Keys.h"
#include "engine/scene/Signal.h"
#include "foundation/SceneSingleton.h"

class LifecycleManager : public SceneSingleton<LifecycleManager> {
  public:
    static constexpr const char* OBJ_NAME = "LifecycleManager";

    engine::Signal<> OnEnterForground;
    engine::Signal<> OnEnterBackground;

    void OnApplicationEnterForground();
    void OnApplicationEnterBackground();
    // false stops relaying at once; true resumes it two frames later.
    void SetValidate(bool validate);
    bool IsValidate() const { return _isValidate; }

    // Window events -> signals; repeated events of the same kind (focus lost, then minimised) count once.
    void OnWindowEvent(engine::LifecycleEvent e);
    bool InForeground() const { return _inForeground; }

    void OnDestroy() override;

  private:
    bool _isValidate = true;
    bool _inForeground = true;
};
