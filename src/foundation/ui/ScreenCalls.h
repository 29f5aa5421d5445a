// The one way game code opens and closes screens: open a screen by name with an argument list (told whether
// it opened), close it, run an action once when it has finished closing, and open the message box. The calls
// go to the screen manager; a test may route them to its own recorder instead.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ServiceRegistry.h"

using ScreenArgs = std::vector<std::any>;

class ScreenCalls {
  public:
    // Opens the named screen; false (and logged) when it does not exist or there is no screen manager, so
    // a caller that records "shown" records it only when the player saw the screen.
    static bool ShowUI(std::string_view name, const ScreenArgs& args = {});
    static void CloseUI(std::string_view name);
    // Runs the action once, when the named screen next finishes closing (a dialog's close action).
    static void WhenClosed(std::string_view name, std::function<void()> action);

    // The message box: content, Yes text (1002 when empty), No text (1003 when empty), the two actions and
    // whether the No button is hidden, handed to "MessageBoxUI" in that order.
    static bool ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                               std::function<void()> noCallback, std::string yesStr = {},
                               std::string noStr = {}, bool hideNoBtn = false);

    static constexpr int YES_TEXT_ID = 1002;
    static constexpr int NO_TEXT_ID = 1003;

    // A stand-in for the screen manager (tests that record which screens the game flow opens). While
    // set, every call goes to it; Reset returns the calls to the screen manager.
    struct Recorder {
        std::function<bool(std::string_view, const ScreenArgs&)> show;
        std::function<void(std::string_view)> close;
        std::function<void(std::string_view, std::function<void()>)> whenClosed;
    };
    static void Route(Recorder recorder) { _recorder = std::move(recorder); }
    static void Reset() { _recorder = Recorder{}; }

  private:
    static inline ContextSlot<Recorder> _recorder;  // one per game run
};
