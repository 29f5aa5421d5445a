// The first launch's page before anything else: log in (the cloud keeps the score, friends show up, the
// first login brings a gift) or play as a guest. A login closes it and the first launch goes on; the guest
// button and the native login first show the invitation to link the account.
#pragma once

#include "foundation/ui/UIBase.h"

class UIButton;

class FirstLoginUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Login = nullptr;
    UIButton* Btn_NativeLogin = nullptr;
    UIButton* Btn_Close = nullptr;
};

class FirstLoginUI : public FirstLoginUIBase {
  public:
    static constexpr const char* NAME = "FirstLoginUI";
    static constexpr const char* LOGIN_SCENE = "first_open";

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

  private:
    void OnLoginState(bool isLogin);
    void RefreshNativeLogin();
    void OpenBinding();
    bool _listening = false;
};
