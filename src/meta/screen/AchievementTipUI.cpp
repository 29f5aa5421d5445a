// Achievement banner behaviour: the queue and the slide in and out.
#include "meta/screen/AchievementTipUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigRecords.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AchieveManager.h"

using namespace dialog;

// Shows completed achievements one after another on a sliding banner. OnShow queues a row and
// starts ShowNext only when no row is on display; from then on the end of each slide out calls
// ShowNext again, until the queue is empty and the banner closes itself.
void AchievementTipUIBase::OnInitialize(engine::Node*) {
    Trans_Banner = Bind("Banner");
    Img_Icon = Bind<engine::Image>("Banner/Icon");
    Txt_Title = Bind<engine::Text>("Banner/Title");
    Txt_Text = Bind<engine::Text>("Banner/Text");
}

void AchievementTipUI::OnInitialize(engine::Node* uiRoot) {
    AchievementTipUIBase::OnInitialize(uiRoot);
    if (Trans_Banner) Trans_Banner->rect().SetAnchoredPosition({0, HIDDEN_Y});
}

void AchievementTipUI::FillAhead(engine::Node* tree) {
    const ::AchievementData* next = AchieveManager::Instance().LikelyNext();
    if (!next) return;
    if (auto* icon = FindElement<engine::Image>(tree, "Banner/Icon")) icon->SetSprite(next->Icon);
    SetText(FindElement<engine::Text>(tree, "Banner/Title"), next->Name());
    SetText(FindElement<engine::Text>(tree, "Banner/Text"), next->DesEnd());
}

void AchievementTipUI::OnShow(const UIParams& paras) {
    PlaySound("achievement");
    if (const auto* row = UIParam<const AchievementData*>(paras, 0, nullptr)) _queue.push_back(row);
    // A row arriving while another is on display just waits its turn. Without a row and with
    // nothing queued, ShowNext closes the banner at once.
    if (!_showing) ShowNext();
}

void AchievementTipUI::ShowNext() {
    if (_queue.empty()) {
        _showing = nullptr;
        Close(NAME);
        return;
    }
    _showing = _queue.front();
    _queue.pop_front();
    if (Img_Icon) Img_Icon->SetSprite(_showing->Icon);
    SetText(Txt_Title, _showing->Name());
    SetText(Txt_Text, _showing->DesEnd());
    // With no banner node there is no tween to call back, so the remaining rows are run through
    // directly until the empty queue closes the screen.
    if (!Trans_Banner) {
        ShowNext();
        return;
    }
    Trans_Banner->rect().SetAnchoredPosition({0, HIDDEN_Y});
    _slide = engine::Tween::AnchorPosY(Trans_Banner, SHOWN_Y, SLIDE_TIME)
                 .SetEase(engine::Ease::OutSine)
                 .OnComplete([this] {
                     // The stay is the delay of the slide out. Storing this tween in the same
                     // field lets OnClose stop whichever half is running.
                     _slide = engine::Tween::AnchorPosY(Trans_Banner, HIDDEN_Y, SLIDE_TIME)
                                  .SetDelay(STAY_TIME)
                                  .OnComplete([this] { ShowNext(); });
                 });
}

void AchievementTipUI::OnClose() {
    // Stopped first, so no completion can call ShowNext on a closed banner.
    _slide.Kill();
    _showing = nullptr;
    _queue.clear();
    if (Trans_Banner) Trans_Banner->rect().SetAnchoredPosition({0, HIDDEN_Y});
}
