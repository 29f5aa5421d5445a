// The invitation to link the account (after the first-login page's guest button, or a native login): log
// in, or carry on as a guest, which runs the cancel action handed in as the first argument.
#pragma once

#include <functional>

#include "foundation/ui/UIBase.h"

class UIButton;

class FBBindingUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Login = nullptr;
    UIButton* Btn_Later = nullptr;
    UIButton* Btn_Close = nullptr;
};

class FBBindingUI : public FBBindingUIBase {
  public:
    static constexpr const char* NAME = "FBBindingUI";
    static constexpr const char* LOGIN_SCENE = "guest_guide";

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

  private:
    void Cancel();
    std::function<void()> _cancel;
    bool _listening = false;
};
