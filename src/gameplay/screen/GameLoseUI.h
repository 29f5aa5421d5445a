// The lose dialog of the boards that fill up: time and score, a new game, home, and in Survival the
// revive offered for a rewarded advert.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;
class RewardButton;

class GameLoseUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Time = nullptr;
    engine::Text* Txt_Score = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Home = nullptr;
    UIButton* Btn_Revive = nullptr;
    engine::Node* Img_ReviveTip = nullptr;
};
class GameLoseUI : public GameLoseUIBase {
  public:
    static constexpr const char* NAME = "GameLoseUI";
    static constexpr const char* REVIVE_PLACEMENT = "Survival_Revival";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

  private:
    void GoHome();
    bool _backPushed = false;
    bool _open = false;
    RewardButton* _refreshBtn = nullptr;  // the revive, while the dialog is open
};
