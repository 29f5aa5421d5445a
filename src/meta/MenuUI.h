// The main menu: title, the four mode buttons and the buttons to the statistics, settings, leaderboard and
// achievement screens. The mode buttons start their modes once the game flow exists.
#pragma once

#include "foundation/ui/UIBase.h"

class UIButton;

class MenuUIBase : public UIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Classic = nullptr;
    UIButton* Btn_Dynamic = nullptr;
    UIButton* Btn_Easy = nullptr;
    UIButton* Btn_Survival = nullptr;
    UIButton* Btn_Rank = nullptr;
    UIButton* Btn_Setting = nullptr;
    UIButton* Btn_LeaderBoard = nullptr;
    UIButton* Btn_Achieve = nullptr;
};

class MenuUI : public MenuUIBase {
  public:
    static constexpr const char* NAME = "MenuUI";
    void OnInitialize(engine::Node* uiRoot) override;
};
