// The link-your-account dialog.
#include "meta/screen/FBBindingUI.h"

#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/UserManager.h"

namespace {
// Invites the player to log in and closes itself when the login succeeds. OnShow keeps the
// caller's cancel action and starts listening for LOGIN_STATE_CHANGE; Later and Close go through
// Cancel, which runs that action, while a successful login closes the dialog without it.
Callback<bool> LoginListener(FBBindingUI* ui, std::function<void(bool)> fn) {
    return Callback<bool>(ui, "FBBindingUI.login", std::move(fn));
}
}  // namespace

void FBBindingUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Login = Bind<UIButton>("BG/Login");
    Btn_Later = Bind<UIButton>("BG/Later");
    Btn_Close = Bind<UIButton>("BG/Close");
}

void FBBindingUI::OnInitialize(engine::Node* uiRoot) {
    FBBindingUIBase::OnInitialize(uiRoot);
    if (Btn_Login) Btn_Login->onClick.AddListener([] { UserManager::Instance().Login(LOGIN_SCENE); });
    if (Btn_Later) Btn_Later->onClick.AddListener([this] { Cancel(); });
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { Cancel(); });
}

void FBBindingUI::OnShow(const UIParams& paras) {
    _cancel = UIParam<std::function<void()>>(paras, 0);
    // The flag keeps a repeated show from adding the listener twice.
    if (!_listening) {
        _listening = true;
        MessageCenter::AddListener(MessageID::LOGIN_STATE_CHANGE, LoginListener(this, [](bool isLogin) {
                                       if (isLogin) ScreenCalls::CloseUI(NAME);
                                   }));
    }
    GameAnalyticsManager::Instance().SendEvent("fblogin", {"show_location", LOGIN_SCENE});
}

void FBBindingUI::OnClose() {
    if (!_listening) return;
    _listening = false;
    // The function is left empty here: the owner and the key are the same as when the listener was
    // added, and they identify it.
    MessageCenter::RemoveListener(MessageID::LOGIN_STATE_CHANGE, LoginListener(this, nullptr));
}

void FBBindingUI::OnDestory() {
    OnClose();
}

void FBBindingUI::Cancel() {
    // Closed first, then the action: it may open or destroy other screens.
    auto cancel = std::move(_cancel);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly and the
    // action cannot run twice.
    _cancel = nullptr;
    ScreenCalls::CloseUI(NAME);
    if (cancel) cancel();
}
