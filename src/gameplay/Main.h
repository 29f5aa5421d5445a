// The application object: a component on the "/Main" scene object. Its start initialises the managers in
// their fixed order and loads the default theme; each frame it runs the scheduler and the back key (a stack
// of back actions pushed by open screens; an empty stack asks whether to quit). It flushes the preference
// store when the application pauses, resumes or quits.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/localization/LocalizationTypes.h"

namespace engine {
class EventSystem;
}
struct ScreenEntry;
using ScreenPrepareAhead = std::map<std::string, std::vector<std::string>>;

// The start-up steps of the layers above the game flow, handed in by the application before the first
// frame: the screen table, and the meta-game steps that take their place in the start-up order. A step
// left empty is skipped.
struct MainStartSteps {
    const std::vector<ScreenEntry>* screens = nullptr;
    std::function<void()> withInventory;  // after the prop inventory (the rating prompt's counter)
    std::function<void()> withBoards;     // after the level manager (what the boards report)
    std::function<void()> network;        // after the music (the network check)
    const ScreenPrepareAhead* prepareAhead = nullptr;  // the screens built ahead from each screen
};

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

    // The start-up steps of the layers above the game flow (see MainStartSteps).
    static inline ContextSlot<MainStartSteps> Steps;

  private:
    std::vector<std::function<void()>> _keyEscapeEvt;
};
