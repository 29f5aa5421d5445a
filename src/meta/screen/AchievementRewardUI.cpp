// Achievement reward box behaviour: totals, the box opening and closing, the props' flight.
#include "meta/screen/AchievementRewardUI.h"

#include "board/LevelManager.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/GameTypes.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AchieveManager.h"
#include "meta/GameAnalyticsManager.h"

using namespace dialog;

// Gathers the awards of achievements completed close together into one box and pays them out after
// a single tap. OnShow adds to the totals and starts the opening for the first row; a timer then
// lets OnTap through, which starts the closing and a second timer that ends in FlyAndClose. The
// queue doubles as the sign that a box is open, so OnClose must empty it before the next box can
// open.
void AchievementRewardUIBase::OnInitialize(engine::Node*) {
    Btn_Mask = Bind<UIButton>("Mask");
    Trans_Box = Bind("Mask/Box");
    Trans_Lid = Bind("Mask/Box/Lid");
    Txt_Name = Bind<engine::Text>("Mask/Name");
    Gobj_Multiple = Bind("Mask/Multiple");
    Gobj_TapHint = Bind("Mask/TapHint");
}

void AchievementRewardUI::OnInitialize(engine::Node* uiRoot) {
    AchievementRewardUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Mask, [this] { OnTap(); });
}

void AchievementRewardUI::FillAhead(engine::Node* tree) {
    if (const ::AchievementData* next = AchieveManager::Instance().LikelyNext())
        SetText(FindElement<engine::Text>(tree, "Mask/Name"), next->Name());
}

void AchievementRewardUI::OnShow(const UIParams& paras) {
    const auto* row = UIParam<const AchievementData*>(paras, 0, nullptr);
    if (!row) return;
    // Added before the check for an open box, so later rows count too: Tip awards of 1 and 2
    // become one flight of 3. The title stays that of the first row.
    _totals[0] += row->AwardTip;
    _totals[1] += row->AwardBomb;
    _totals[2] += row->AwardUndo;
    _totals[3] += row->AwardSwap;
    const bool first = _queue.empty();
    _queue.push_back(row);
    if (!first) {
        Show(Gobj_Multiple, true);
        return;
    }
    Show(Gobj_Multiple, false);
    SetText(Txt_Name, row->Name());
    PlayOpen();
}

void AchievementRewardUI::PlayOpen() {
    _tapped = false;
    _acceptTap = false;
    Show(Gobj_TapHint, false);
    if (Trans_Box) {
        // Ends tweens still running on the box, so that they don't fight the opening over its
        // scale.
        engine::Tween::Kill(Trans_Box);
        Trans_Box->rect().SetLocalScale(0.2f);
        engine::Tween::Scale(Trans_Box, 1.0f, 0.45f).SetEase(engine::Ease::OutBack);
    }
    if (Trans_Lid) {
        engine::Tween::Kill(Trans_Lid);
        engine::Vec2 p = Trans_Lid->rect().anchoredPosition();
        Trans_Lid->rect().SetRotation(0);
        engine::Tween::AnchorPosY(Trans_Lid, p.y + 50, 0.4f).SetDelay(0.5f).SetEase(engine::Ease::OutQuad);
        engine::Tween::Rotate(Trans_Lid, -14.0f, 0.4f).SetDelay(0.5f);
    }
    _tapTimer.Kill();
    // The lid finishes at 0.5 + 0.4 = 0.9 seconds, so taps are accepted only after it has come to
    // rest.
    _tapTimer = engine::Tween::DelayedCall(TAP_DELAY, [this] {
        _acceptTap = true;
        Show(Gobj_TapHint, true);
    });
}

void AchievementRewardUI::PlayClose() {
    if (Trans_Box) engine::Tween::Scale(Trans_Box, 0.0f, 0.4f).SetEase(engine::Ease::InBack);
}

void AchievementRewardUI::OnTap() {
    // The second flag stops repeated taps from restarting the close timer while the box shrinks.
    if (!_acceptTap || _tapped) return;
    _tapped = true;
    Show(Gobj_Multiple, false);
    Show(Gobj_TapHint, false);
    PlayClose();
    _closeTimer.Kill();
    // The shrink takes 0.4 seconds and this wait 0.5, so the box is gone when the props fly. A row
    // arriving during the wait is still paid, since the totals are read only at its end.
    _closeTimer = engine::Tween::DelayedCall(CLOSE_TIME, [this] { FlyAndClose(); });
}

void AchievementRewardUI::FlyAndClose() {
    using Params = AnalyticsParamsStr;
    const std::string location =
        StringFormatter::Format(Params::PropGetLocation::Achievement,
                                Params::GameModeName::GetModeName(LevelManager::Instance().GameMode));
    const EPropType types[4] = {EPropType::Tip, EPropType::Boom, EPropType::Undo, EPropType::Swap};
    // Must run before Close, because OnClose zeroes the totals.
    for (int i = 0; i < 4; ++i)
        if (_totals[i] > 0) CommonFunction::FlyProps(Trans_Box, types[i], _totals[i], "get", location);
    Close(NAME);
}

void AchievementRewardUI::OnClose() {
    // Both callbacks use this box's state, so neither may fire once it has been closed.
    _tapTimer.Kill();
    _closeTimer.Kill();
    _queue.clear();
    _totals = {};
    _acceptTap = false;
    _tapped = false;
}
