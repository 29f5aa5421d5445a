// The no-move notice: no pair and no add left; back to the menu or a new game.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class NoMoveTipUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Return = nullptr;
    engine::Text* Txt_Return_Text = nullptr;
    UIButton* Btn_Restart = nullptr;
    engine::Text* Txt_Restart_Text = nullptr;
};
class NoMoveTipUI : public NoMoveTipUIBase {
  public:
    static constexpr const char* NAME = "NoMoveTipUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    bool _backPushed = false;
};
