// How game flow reaches the screens: open and close a screen by class name
// with an argument list, run an action once when a screen has finished closing, and the message box.
// The screen layer installs the three handlers; without them each call logs an error and play goes on.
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
    static inline ContextSlot<std::function<void(std::string_view, const ScreenArgs&)>> ShowHandler;
    static inline ContextSlot<std::function<void(std::string_view)>> CloseHandler;
    // Runs the action once, when the named screen next finishes closing (a dialog's close action).
    static inline ContextSlot<std::function<void(std::string_view, std::function<void()>)>> WhenClosedHandler;

    static void ShowUI(std::string_view name, const ScreenArgs& args = {});
    static void CloseUI(std::string_view name);
    static void WhenClosed(std::string_view name, std::function<void()> action);

    // The message box: content, Yes text (1002 when empty), No text (1003 when empty), the two actions and
    // whether the No button is hidden, handed to "MessageBoxUI" in that order.
    static void ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                               std::function<void()> noCallback, std::string yesStr, std::string noStr,
                               bool hideNoBtn);

    // Routes the calls to the screen framework (UIManager); called once at start-up.
    static void InstallScreenLayer();

    static void Reset() {
        ShowHandler = nullptr;
        CloseHandler = nullptr;
        WhenClosedHandler = nullptr;
    }
};
