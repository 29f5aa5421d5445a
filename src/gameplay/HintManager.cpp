// The message box opener.
#include "gameplay/HintManager.h"

#include "foundation/config/ConfigManger.h"
#include "foundation/ui/UIManager.h"

// Replaces empty button texts with the standard ones from the text table and passes everything on
// to the message box screen.
void HintManager::ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                                 std::function<void()> noCallback, const std::string& yesStr,
                                 const std::string& noStr, bool hideNoBtn) {
    std::string yes = yesStr.empty() ? ConfigManger::Instance().GetTextContent(YES_TEXT_ID) : yesStr;
    std::string no = noStr.empty() ? ConfigManger::Instance().GetTextContent(NO_TEXT_ID) : noStr;
    // The list is positional; without a UI manager nothing opens and neither callback is moved
    // from or called.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowGameUI("MessageBoxUI",
                       {content, yes, no, std::move(yesCallback), std::move(noCallback), hideNoBtn});
}
