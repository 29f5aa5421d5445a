// Screen calls of the game flow: forwarded to the installed screen layer, logged when there is none.
#include "gameplay/ScreenCalls.h"

#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"

// Hands the name and arguments straight to the installed handler; the error is logged only when
// the slot is empty.
void ScreenCalls::ShowUI(std::string_view name, const ScreenArgs& args) {
    if (ShowHandler) {
        ShowHandler(name, args);
        return;
    }
    MDebug::LogError(std::string("ScreenCalls: no screen layer to open ").append(name));
}

void ScreenCalls::CloseUI(std::string_view name) {
    // With no handler the request ends here and nothing is logged.
    if (CloseHandler) CloseHandler(name);
}

void ScreenCalls::WhenClosed(std::string_view name, std::function<void()> action) {
    if (WhenClosedHandler) {
        WhenClosedHandler(name, std::move(action));
        return;
    }
    // The action is dropped without being run, so whatever was to follow the closing does not
    // happen.
    MDebug::LogError(std::string("ScreenCalls: no screen layer to report the closing of ").append(name));
}

void ScreenCalls::ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                                 std::function<void()> noCallback, std::string yesStr, std::string noStr,
                                 bool hideNoBtn) {
    ConfigManger& config = ConfigManger::Instance();
    if (yesStr.empty()) yesStr = config.GetTextContent(1002);
    if (noStr.empty()) noStr = config.GetTextContent(1003);
    // The order and exact types matter, since std::any gives a value back only as the type stored:
    // three std::string, two std::function<void()>, one bool. An empty callback still fills its
    // place.
    ShowUI("MessageBoxUI",
           {content, yesStr, noStr, std::move(yesCallback), std::move(noCallback), hideNoBtn});
}
