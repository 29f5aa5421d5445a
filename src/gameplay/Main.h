// The application object: a component on the "/Main" scene object. Its start initialises the managers in
// their fixed order and loads the default theme; each frame it runs the scheduler and the back key (a stack
// of back actions pushed by open screens; an empty stack asks whether to quit). It flushes the preference
// store when the application pauses, resumes or quits.
#pragma once

#include <functional>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/localization/LocalizationTypes.h"

namespace engine {
class EventSystem;
}

class Main : public SceneSingleton<Main> {
  public:
    static constexpr const char* KEY_FIRST_LAUNCH = "MainIsFirstLaunchGame";
    static constexpr int QUIT_TEXT_ID = 2019;

    static inline ContextSlot<bool> IsFirstLaunchGame;
    static EAppLanguage CurrentLanguage();

    void AddKeyEscapeEvt(std::function<void()> evt) { _keyEscapeEvt.push_back(std::move(evt)); }
    void RemoveTopKeyEscapeEvt() {
        if (!_keyEscapeEvt.empty()) _keyEscapeEvt.pop_back();
    }
    size_t KeyEscapeEvtCount() const { return _keyEscapeEvt.size(); }

    // Reads and sets "MainIsFirstLaunchGame"; returns IsFirstLaunchGame.
    static bool RecordFirstLaunch();
    // The start-up sequence (the engine calls it through Start).
    void Start() override;
    // The frame loop.
    void Update() override;
    void OnApplicationPause(bool isPaused);
    void OnApplicationQuit();
    // What the back key does this frame (the frame loop calls it when the key went down).
    void OnBackKey();

    // Ends the application with an exit status (the host's quit).
    static inline ContextSlot<std::function<void(int)>> QuitApplication;

  private:
    std::vector<std::function<void()>> _keyEscapeEvt;
};
