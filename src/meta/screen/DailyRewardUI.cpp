// The daily reward dialog.
#include "meta/screen/DailyRewardUI.h"

#include <string>

#include "engine/scene/Node.h"
#include "foundation/Const.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/DailyRewardManager.h"
#include "meta/GameAnalyticsManager.h"

using namespace dialog;

namespace {
// Offers the day's reward in a plain and a video version. OnShow takes the table row, fills both
// rows of cells and registers the video button; OnBtnNormal or OnAdvertWatched then grants the
// items through PlayerData, closes the dialog and passes what was granted to the reward dialog by
// message. The row kept in _row ties these steps together, and OnClose undoes the button's
// registration.
const std::vector<ShopDataItem>& ItemsOf(const ItemList& list) {
    // Static because the function returns a reference: a local list would be gone before the
    // caller could read it.
    static const std::vector<ShopDataItem> none;
    return list ? *list : none;
}

void ShowGranted(const std::vector<ShopDataItem>& items) {
    // The dialog is opened before the message goes out, so a listener it adds while opening can
    // receive the items.
    ScreenCalls::ShowUI("RewardUI");
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, items, std::string(Const::DailyRewardsIcon),
                               std::string());
}
}  // namespace

void DailyRewardUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    NorCells = BindPropCells(*this, "BG/NorReward", CELL_COUNT);
    AdvCells = BindPropCells(*this, "BG/AdvReward", CELL_COUNT);
    Btn_Normal = Bind<UIButton>("BG/Normal");
    Btn_Advert = Bind<UIButton>("BG/Advert");
    Btn_Close = Bind<UIButton>("BG/Close");
}

bool DailyRewardUI::WantedAhead() {
    return DailyRewardManager::Instance().RewardDue();
}

void DailyRewardUI::OnInitialize(engine::Node* uiRoot) {
    DailyRewardUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Normal, [this] { OnBtnNormal(); });
    // Closing this way grants nothing: the day was counted when the dialog opened.
    OnClick(Btn_Close, [] { Close(NAME); });
}

void DailyRewardUI::OnShow(const UIParams& paras) {
    // A missing argument leaves _row null; both rows of cells are then given empty lists.
    _row = UIParam<const DailyRewardData*>(paras, 0, nullptr);
    ShowPropCells(NorCells, _row ? ItemsOf(_row->NorRewardItems) : std::vector<ShopDataItem>(), "+{0}");
    ShowPropCells(AdvCells, _row ? ItemsOf(_row->AdvRewardItems) : std::vector<ShopDataItem>(), "+{0}");
    Show(Btn_Normal ? Btn_Normal->node() : nullptr, true);
    // The video button is the advertising layer's: it shows it when a video is at hand.
    _advert = DialogAdverts::RegisterBtn(
        Btn_Advert, [this] { OnAdvertWatched(); }, ADVERT_PLACEMENT);
    if (_advert) _advert->Show();
}

void DailyRewardUI::OnClose() {
    // The video button is closed through _advert before its registration is removed, and the
    // pointer is cleared last so that nothing uses it after that.
    if (_advert) _advert->Close();
    DialogAdverts::RemoveBtn(Btn_Advert);
    _advert = nullptr;
}

void DailyRewardUI::OnBtnNormal() {
    // Taken before closing, so the grant does not depend on what closing does to the dialog's
    // fields.
    const DailyRewardData* row = _row;
    Close(NAME);
    if (!row) return;
    PlayerData::Instance().ChangeProp(row->NorRewardItems, AnalyticsParamsStr::PropGetWay::Get,
                                      AnalyticsParamsStr::PropGetLocation::DailyReward);
    ShowGranted(ItemsOf(row->NorRewardItems));
}

void DailyRewardUI::OnAdvertWatched() {
    const DailyRewardData* row = _row;
    if (!row) return;
    // The two rewards are granted in separate calls so that each is recorded with its own source,
    // Get or Ads; they are merged only for display.
    PlayerData::Instance().ChangeProp(row->NorRewardItems, AnalyticsParamsStr::PropGetWay::Get,
                                      AnalyticsParamsStr::PropGetLocation::DailyReward);
    PlayerData::Instance().ChangeProp(row->AdvRewardItems, AnalyticsParamsStr::PropGetWay::Ads,
                                      AnalyticsParamsStr::PropGetLocation::DailyReward);
    Close(NAME);
    ShowGranted(MergeRewardItems(ItemsOf(row->NorRewardItems), ItemsOf(row->AdvRewardItems)));
}
