// The main menu: the four mode buttons with their tip buttons, the best score of the Classic run, and the
// buttons to the statistics, settings, leaderboard and achievement screens. On opening it shows at most one
// offer: the theme choice, the rating prompt or the reward wheel.
#pragma once

#include "foundation/ui/UIBase.h"
#include "gameplay/screen/GameUI.h"

namespace engine {
class Text;
}
class UIButton;

class MenuUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Classic = nullptr;
    UIButton* Btn_Dynamic = nullptr;
    UIButton* Btn_Easy = nullptr;
    UIButton* Btn_Survival = nullptr;
    UIButton* Btn_ClassicTip = nullptr;
    UIButton* Btn_DynamicTip = nullptr;
    UIButton* Btn_EasyTip = nullptr;
    UIButton* Btn_SurvivalTip = nullptr;
    UIButton* Btn_Rank = nullptr;
    UIButton* Btn_Setting = nullptr;
    UIButton* Btn_LeaderBoard = nullptr;
    UIButton* Btn_Achieve = nullptr;
    engine::Text* Txt_BestScore = nullptr;
    // The player's tier and lifetime score, as on the game screen.
    GameUI_RankItem RankItem;
};

class MenuUI : public MenuUIBase {
  public:
    static constexpr const char* NAME = "MenuUI";
    static constexpr const char* KEY_ENTER_MENU_COUNT = "enterMenuCount";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    // Opens the one offer of this menu opening, if any.
    void CheckShowRecommend();
};
