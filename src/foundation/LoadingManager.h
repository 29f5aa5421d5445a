// The loading screen while a theme scene loads: "LoadingUI" stays at least one second and until the work
// behind it is done, whichever comes later.
#pragma once

#include "foundation/SceneSingleton.h"

class LoadingManager : public SceneSingleton<LoadingManager> {
  public:
    static constexpr float MIN_SHOW_TIME = 1.0f;

    void ShowLoading();
    void CloseLoading();
    void TrulyCloseLoading();

    bool TimeComplete() const { return _timeComplete; }
    bool LogicComplete() const { return _logicComplete; }

    void Update() override;

  private:
    float _showTime = 0;
    bool _timeComplete = true;
    bool _logicComplete = true;
};
