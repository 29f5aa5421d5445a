// The message box: a text with Yes and No (No may be hidden, Yes then takes its place); each button closes
// the box, then runs its action. Opened through ScreenCalls::ShowMessageBox.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Math.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}
class UIButton;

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
