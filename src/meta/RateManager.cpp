// Rating prompt: the play-time counter, the once-a-day offer and the star dialog.
#include "meta/RateManager.h"

#include <ctime>

#include "engine/platform/Share.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "meta/NativeShareAndroid.h"

namespace {
OnScheduler MinuteTimer() {
    return OnScheduler(&RateManager::Instance(), "RateManager.minute", [] {});
}
}  // namespace

RateManager::RateManager()
    : _playTime("RateManager_playTime", 0),
      _rateState("RateManager_rateState", 0),
      _showRateDay("RateManager_showRateDay", 0) {}

int RateManager::PlayTime() const {
    return _playTime.GetValue();
}
int RateManager::RateState() const {
    return _rateState.GetValue();
}
int RateManager::ShowRateDay() const {
    return _showRateDay.GetValue();
}

void RateManager::Initialize() {
    if (RateState() == STATE_RATED || PlayTime() >= SHOW_RATE_MINUTE) return;
    Scheduler::Instance().RemoveTimer(MinuteTimer());
    Scheduler::Instance().AddTimer(60.0f, true,
                                   OnScheduler(this, "RateManager.minute", [this] { OnMinute(); }));
}

void RateManager::OnMinute() {
    _playTime.SetValue(PlayTime() + 1);
    if (PlayTime() < SHOW_RATE_MINUTE) return;
    Scheduler::Instance().RemoveTimer(MinuteTimer());
    if (RateState() != STATE_RATED) _rateState.SetValue(STATE_DUE);
}

int RateManager::Today() const {
    if (TodayDayOfMonth) return TodayDayOfMonth();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

bool RateManager::ShowRateUI() {
    if (RateState() != STATE_DUE) return false;
    const int today = Today();
    if (ShowRateDay() == today) return false;
    // The day counts as asked only when the prompt really opened.
    if (!ScreenCalls::ShowUI(RateUI::NAME)) return false;
    _showRateDay.SetValue(today);
    return true;
}

void RateManager::SetRateSuccess() {
    _rateState.SetValue(STATE_RATED);
}

std::string RateManager::StorePageUrl() {
    return Const::StoreInfo::PageUrl;
}

// ---- the prompt ----

void RateUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    auto button = [uiRoot](const std::string& path) -> UIButton* {
        engine::Node* n = uiRoot->Find(path);
        UIButton* b = n ? n->GetComponent<UIButton>() : nullptr;
        if (!b) MDebug::LogError("screen RateUI: no button \"" + path + "\"");
        return b;
    };
    for (int i = 0; i < STAR_COUNT; ++i) {
        Btn_Stars[i] = button("BG/Stars/Star" + std::to_string(i + 1));
        Img_Stars[i] = Btn_Stars[i] ? Btn_Stars[i]->node()->GetComponent<engine::Image>() : nullptr;
    }
    Btn_Continue = button("BG/Continue");
    Btn_Close = button("BG/Close");
    Btn_Mail = button("BG/Mail");
}

void RateUI::OnInitialize(engine::Node* uiRoot) {
    RateUIBase::OnInitialize(uiRoot);
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Btn_Stars[i]) Btn_Stars[i]->onClick.AddListener([this, i] { SetStarCount(i + 1); });
    if (Btn_Continue) Btn_Continue->onClick.AddListener([this] { OnContinue(); });
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { OnCloseBtn(); });
    if (Btn_Mail) Btn_Mail->onClick.AddListener([] { NativeShareAndroid::Instance().OnConnect(); });
}

void RateUI::OnShow(const UIParams&) {
    SetStarCount(STAR_COUNT);
}

void RateUI::SetStarCount(int count) {
    _starCount = count < 1 ? 1 : (count > STAR_COUNT ? STAR_COUNT : count);
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Img_Stars[i]) Img_Stars[i]->SetColor(i < _starCount ? litColor : emptyColor);
}

void RateUI::OnContinue() {
    if (_starCount == STAR_COUNT) {
        RateManager::Instance().SetRateSuccess();
        const std::string url = RateManager::StorePageUrl();
        if (engine::Share* share = engine::Share::Current())
            share->OpenUrl(url);
        else
            MDebug::LogError("RateUI: no store opener for " + url);
    } else {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(THANKS_TEXT_ID));
    }
    ScreenCalls::CloseUI(NAME);
    MessageCenter::SendMessage(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND);
}

void RateUI::OnCloseBtn() {
    ScreenCalls::CloseUI(NAME);
    MessageCenter::SendMessage(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND);
}
