// The daily reward dialog: today's normal reward and the extra reward for watching a video, each in a row of
// prop cells. The normal button grants the normal reward; the video button grants both. Either way the
// reward dialog shows what was granted.
#pragma once

#include <vector>

#include "foundation/Const.h"
#include "foundation/ui/UIBase.h"
#include "meta/screen/PropCells.h"

struct DailyRewardData;
class RewardButton;
class UIButton;

class DailyRewardUIBase : public PopAnimUIBase {
  public:
    static constexpr int CELL_COUNT = 4;
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    std::vector<PropCell> NorCells;
    std::vector<PropCell> AdvCells;
    UIButton* Btn_Normal = nullptr;
    UIButton* Btn_Advert = nullptr;
    UIButton* Btn_Close = nullptr;
};

class DailyRewardUI : public DailyRewardUIBase {
  public:
    static constexpr const char* NAME = "DailyRewardUI";
    static constexpr const char* ADVERT_PLACEMENT = "DailyReward_ad";
    // Built ahead only on a day whose reward is still to be offered.
    static bool WantedAhead();

    void OnInitialize(engine::Node* uiRoot) override;
    // The table row of the day (const DailyRewardData*) as the one argument.
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    void OnBtnNormal();
    void OnAdvertWatched();
    const DailyRewardData* Row() const { return _row; }

  private:
    const DailyRewardData* _row = nullptr;
    RewardButton* _advert = nullptr;  // the video button, while the dialog is open
};
