// The first-login page.
#include "meta/screen/FirstLoginUI.h"

#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GuideManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/UserManager.h"

namespace {

// Drives the first-login page from button presses and login messages to its own removal. While
// shown, it listens for both login states. A successful account login ends the page directly,
// while the close button or a native login opens the binding screen and hands it the same
// finishing step as its cancel action. Both routes end in FinishFirstLogin, which closes and frees
// the page and then starts the guide.
Callback<bool> LoginListener(FirstLoginUI* ui, std::function<void(bool)> fn) {
    return Callback<bool>(ui, "FirstLoginUI.login", std::move(fn));
}
Callback<> NativeListener(FirstLoginUI* ui, std::function<void()> fn) {
    return Callback<>(ui, "FirstLoginUI.native", std::move(fn));
}

// Leaves the page for good and lets the first launch go on. The page is freed once its closing has been
// announced, never from inside one of its own handlers.
void FinishFirstLogin() {
    // The hook is set before CloseUI is called, so a close announced at once still finds it. The
    // load check covers a page already gone by then.
    ScreenCalls::WhenClosed(FirstLoginUI::NAME, [] {
        if (UIManager* ui = UIManager::Instance(); ui && ui->IsUILoad(FirstLoginUI::NAME))
            ui->DestoryGameUI(FirstLoginUI::NAME);
    });
    ScreenCalls::CloseUI(FirstLoginUI::NAME);
    GuideManager::Instance().FirstLoginShowGuide();
}

}  // namespace

void FirstLoginUIBase::OnInitialize(engine::Node* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Btn_Login = Bind<UIButton>("BG/Login");
    Btn_NativeLogin = Bind<UIButton>("BG/NativeLogin");
    Btn_Close = Bind<UIButton>("BG/Close");
}

void FirstLoginUI::OnInitialize(engine::Node* uiRoot) {
    FirstLoginUIBase::OnInitialize(uiRoot);
    if (Btn_Login) Btn_Login->onClick.AddListener([] { UserManager::Instance().Login(LOGIN_SCENE); });
    if (Btn_NativeLogin) Btn_NativeLogin->onClick.AddListener([] { UserManager::Instance().NativeLogin(); });
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { OpenBinding(); });
}

void FirstLoginUI::OnShow(const UIParams&) {
    GameAnalyticsManager::Instance().SendEvent("fblogin", {"show_location", LOGIN_SCENE});
    RefreshNativeLogin();
    // A second OnShow without a close must not register the listeners twice.
    if (!_listening) {
        _listening = true;
        MessageCenter::AddListener(MessageID::LOGIN_STATE_CHANGE,
                                   LoginListener(this, [this](bool isLogin) { OnLoginState(isLogin); }));
        MessageCenter::AddListener(MessageID::NATIVE_LOGIN_STATE_CHANGE, NativeListener(this, [this] {
                                       RefreshNativeLogin();
                                       OpenBinding();
                                   }));
    }
}

void FirstLoginUI::OnClose() {
    if (!_listening) return;
    _listening = false;
    // The listeners are rebuilt with the same owner and name but no function, so these helpers
    // must stay the ones used in OnShow.
    MessageCenter::RemoveListener(MessageID::LOGIN_STATE_CHANGE, LoginListener(this, nullptr));
    MessageCenter::RemoveListener(MessageID::NATIVE_LOGIN_STATE_CHANGE, NativeListener(this, nullptr));
}

void FirstLoginUI::OnDestory() {
    // After a normal close this does nothing, because OnClose has already cleared _listening.
    OnClose();
}

void FirstLoginUI::RefreshNativeLogin() {
    if (Btn_NativeLogin)
        Btn_NativeLogin->node()->SetActive(!UserManager::Instance().IsNativeLogin.GetValue());
}

void FirstLoginUI::OnLoginState(bool isLogin) {
    // A false state is ignored, so a logout or failed login leaves the page open.
    if (isLogin) FinishFirstLogin();
}

void FirstLoginUI::OpenBinding() {
    ScreenCalls::ShowUI("FBBindingUI", {std::function<void()>(FinishFirstLogin)});
}
