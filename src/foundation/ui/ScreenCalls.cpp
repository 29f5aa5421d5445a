// Screen calls of the game: forwarded to the screen manager, or to a test's recorder when one is routed.
#include "foundation/ui/ScreenCalls.h"

#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/UIManager.h"

namespace {
// The screen manager, only when one already exists: a call must not create one that was never set up.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}
}  // namespace

bool ScreenCalls::ShowUI(std::string_view name, const ScreenArgs& args) {
    if (_recorder.get().show) return _recorder.get().show(name, args);
    if (UIManager* ui = Screens()) return ui->ShowGameUI(std::string(name), args);
    MDebug::LogError(std::string("ScreenCalls: no screen manager to open ").append(name));
    return false;
}

void ScreenCalls::CloseUI(std::string_view name) {
    if (_recorder.get().close) {
        _recorder.get().close(name);
        return;
    }
    if (UIManager* ui = Screens()) ui->CloseGameUI(std::string(name));
}

void ScreenCalls::WhenClosed(std::string_view name, std::function<void()> action) {
    if (_recorder.get().whenClosed) {
        _recorder.get().whenClosed(name, std::move(action));
        return;
    }
    if (UIManager* ui = Screens()) {
        ui->WhenClosed(std::string(name), std::move(action));
        return;
    }
    MDebug::LogError(std::string("ScreenCalls: no screen manager to report the closing of ").append(name));
}

bool ScreenCalls::ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                                 std::function<void()> noCallback, std::string yesStr, std::string noStr,
                                 bool hideNoBtn) {
    ConfigManger& config = ConfigManger::Instance();
    if (yesStr.empty()) yesStr = config.GetTextContent(YES_TEXT_ID);
    if (noStr.empty()) noStr = config.GetTextContent(NO_TEXT_ID);
    return ShowUI("MessageBoxUI",
                  {content, yesStr, noStr, std::move(yesCallback), std::move(noCallback), hideNoBtn});
}
