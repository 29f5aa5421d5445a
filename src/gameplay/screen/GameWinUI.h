// The win dialog: the time and score of the won game; back to the menu or a new game of the mode.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class GameWinUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Time = nullptr;
    engine::Text* Txt_Score = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Back = nullptr;
};
class GameWinUI : public GameWinUIBase {
  public:
    static constexpr const char* NAME = "GameWinUI";
    // The veil behind the panel fades in over this time, so the won board's sparkles show through it.
    static constexpr float VEIL_FADE_TIME = 0.35f;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    static void ToMenu();
    bool _backPushed = false;
    engine::Node* _veil = nullptr;
};
