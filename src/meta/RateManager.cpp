// Rating prompt: the play-time counter and the once-a-day offer.
#include "meta/RateManager.h"

#include <ctime>

#include "foundation/Const.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/ScreenCalls.h"
#include "meta/screen/RateUI.h"

namespace {
// Counts minutes of play with a repeating 60-second timer and moves a stored state from not due to
// due to rated. At 30 minutes OnMinute stops the timer and marks the prompt due; ShowRateUI then
// opens it unless today's day is already recorded. The timer built here only identifies the
// running one for removal, so its owner and name must match those used in Initialize.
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
    // Removing first keeps a repeated Initialize from running two timers and counting each minute
    // twice.
    Scheduler::Instance().RemoveTimer(MinuteTimer());
    Scheduler::Instance().AddTimer(60.0f, true,
                                   OnScheduler(this, "RateManager.minute", [this] { OnMinute(); }));
}

void RateManager::OnMinute() {
    _playTime.SetValue(PlayTime() + 1);
    if (PlayTime() < SHOW_RATE_MINUTE) return;
    Scheduler::Instance().RemoveTimer(MinuteTimer());
    // The player may have rated while minutes were still being counted; that state must not fall
    // back to due.
    if (RateState() != STATE_RATED) _rateState.SetValue(STATE_DUE);
}

int RateManager::Today() const {
    if (TodayDayOfMonth) return TodayDayOfMonth();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

bool RateManager::PromptDue() const {
    // The recorded day starts at 0, which no calendar day equals, so the first prompt is not held
    // back.
    return RateState() == STATE_DUE && ShowRateDay() != Today();
}

bool RateManager::ShowRateUI() {
    if (!PromptDue()) return false;
    const int today = Today();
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
