// Achievement detail dialog behaviour.
#include "meta/screen/AchievementDesUI.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AchieveManager.h"
#include "meta/screen/AchievementUI.h"

using namespace dialog;

// Looks up the dialog's nodes once by path, then fills them on each show from the row passed in.
// The node names here and the counts in OnShow run in the same order, so one index links a cell
// with its amount; reordering one list alone would show amounts under the wrong prop.
void AchievementDesUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Img_Icon = Bind<engine::Image>("BG/Icon");
    Txt_Name = Bind<engine::Text>("BG/Name");
    Txt_Des = Bind<engine::Text>("BG/Des");
    Btn_Close = Bind<UIButton>("BG/Close");
    const char* cells[4] = {"Tip", "Bomb", "Undo", "Swap"};
    for (int i = 0; i < 4; ++i) {
        const std::string cell = std::string("BG/Awards/") + cells[i];
        _awards[i].cell = Bind(cell);
        _awards[i].num = Bind<engine::Text>(cell + "/Num");
        _awards[i].got = Bind(cell + "/Got");
    }
}

void AchievementDesUI::OnInitialize(engine::Node* uiRoot) {
    AchievementDesUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [] { Close(NAME); });
}

void AchievementDesUI::OnShow(const UIParams& paras) {
    const auto* row = UIParam<const AchievementData*>(paras, 0, nullptr);
    // Comes before the row check, so a dialog opened without a row still has its back action, and
    // OnClose undoes it through the same flag.
    PushBack(_backPushed, [] { Close(NAME); });
    if (!row) return;
    const bool completed = AchieveManager::Instance().GetAchievementState(row->ID);
    if (Img_Icon) {
        Img_Icon->SetSprite(AchievementUI::IconSprite(*row, completed));
        Img_Icon->SetNativeSize();
    }
    SetText(Txt_Name, row->Name());
    SetText(Txt_Des, completed ? row->DesEnd() : row->DesPro());
    const int counts[4] = {row->AwardTip, row->AwardBomb, row->AwardUndo, row->AwardSwap};
    for (int i = 0; i < 4; ++i) {
        // With AwardTip 2 and AwardBomb 0, an open achievement shows "+2" in the Tip cell and no
        // Bomb cell; once completed, the Tip cell shows its received mark instead of the number.
        Show(_awards[i].cell, counts[i] > 0);
        Show(_awards[i].got, completed);
        Show(_awards[i].num ? _awards[i].num->node() : nullptr, !completed);
        SetText(_awards[i].num, "+" + std::to_string(counts[i]));
    }
}

void AchievementDesUI::OnClose() {
    PopBack(_backPushed);
}
