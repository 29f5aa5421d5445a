// The pause dialog: holds the game while open, shows the mode's rules, and offers continue, a confirmed
// restart and home.
#pragma once

#include "foundation/GameTypes.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class PauseUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Content = nullptr;
    UIButton* Btn_Info = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Home = nullptr;
};
class PauseUI : public PauseUIBase {
  public:
    static constexpr const char* NAME = "PauseUI";
    static constexpr int RESTART_QUESTION_TEXT_ID = 1001;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    // The pause text of a mode (2001 to 2004), -1 for modes without one.
    static int ContentTextId(EGameMode mode);
    // A tree built ahead (from the game screen) gets the rules of the mode being played, as it will show
    // them.
    static void FillAhead(engine::Node* tree);

  private:
    void CloseAndContinue();
    void Restart();
    void Home();
    bool _backPushed = false;
};
