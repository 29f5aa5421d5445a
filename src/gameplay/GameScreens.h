// The screens built so far on the screen framework: the loading screen and the message box (the toast is in
// HintUI.h). RegisterGameScreens puts their classes, the toast and the main menu into the screen registry.
#pragma once

#include <string>

#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}
class UIButton;

class LoadingUIBase : public UIBase {};
class LoadingUI : public LoadingUIBase {
  public:
    static constexpr const char* NAME = "LoadingUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    engine::Node* _dots = nullptr;
    engine::Tweener _pulse;
};

class MessageBoxUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Content = nullptr;
    UIButton* Btn_Yes = nullptr;
    engine::Text* Txt_Yes_Text = nullptr;
    UIButton* Btn_No = nullptr;
    engine::Text* Txt_No_Text = nullptr;
};

class MessageBoxUI : public MessageBoxUIBase {
  public:
    static constexpr const char* NAME = "MessageBoxUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;

  private:
    void OnYes();
    void OnNo();
    std::function<void()> _yesCallback, _noCallback;
    engine::Node* _btnYesTrans = nullptr;
    engine::Node* _btnNoTrans = nullptr;
    engine::Vec2 _yesBtnPos, _noBtnPos;
};
