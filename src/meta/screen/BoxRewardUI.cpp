// The gift box dialog.
#include "meta/screen/BoxRewardUI.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/ADCountRewardManager.h"

using namespace dialog;

// Shows the current gift box and takes it on the way out. OnInitialize binds the parts, OnShow
// fills them from ADCountRewardManager, and both buttons and the back key end in CloseAndGet,
// which closes the dialog before asking the manager for the reward.
void BoxRewardUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Cells = BindPropCells(*this, "BG/Items", CELL_COUNT);
    Txt_Title = Bind<engine::Text>("BG/Title");
    Txt_Des = Bind<engine::Text>("BG/Des");
    Txt_Progress = Bind<engine::Text>("BG/Progress");
    Btn_Get = Bind<UIButton>("BG/Get");
    Txt_Btn = Bind<engine::Text>("BG/Get/Text");
    Btn_Close = Bind<UIButton>("BG/Close");
}

void BoxRewardUI::OnInitialize(engine::Node* uiRoot) {
    BoxRewardUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Get, [this] { CloseAndGet(); });
    OnClick(Btn_Close, [this] { CloseAndGet(); });
}

void BoxRewardUI::OnShow(const UIParams&) {
    ADCountRewardManager& box = ADCountRewardManager::Instance();
    const ShopData* row = box.GetRewardData();
    ShowPropCells(Cells, row && row->PropItems ? *row->PropItems : std::vector<ShopDataItem>(), "{0}");
    // Without a row the cells get an empty list and both texts stay as they were.
    if (row) {
        SetText(Txt_Title, row->Name());
        SetText(Txt_Des, row->Des());
    }
    // Capped so that extra videos do not overrun the goal: 7 watched of 5 reads "5/5".
    const int watched = std::min(box.TodaySeeADCount(), box.RewardSeeADCount);
    SetText(Txt_Progress, std::to_string(watched) + "/" + std::to_string(box.RewardSeeADCount));
    // The state only picks the caption; the button's action is the same either way.
    SetText(Txt_Btn, Text(box.GetRewardState() == EGetRewardState::CanGet ? CLAIM_TEXT_ID : GOT_IT_TEXT_ID));
    PushBack(_backPushed, [this] { CloseAndGet(); });
}

void BoxRewardUI::OnClose() {
    PopBack(_backPushed);
}

void BoxRewardUI::CloseAndGet() {
    Close(NAME);
    ADCountRewardManager::Instance().GetReward();
}
