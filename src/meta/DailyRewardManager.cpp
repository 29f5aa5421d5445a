// The daily reward cycle: the row index and the date of the last offer.
#include "meta/DailyRewardManager.h"

#include <ctime>

#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"

void DailyRewardManager::Initialize() {
    // Both values live under fixed preference keys; renaming a key would lose the player's place
    // in the cycle.
    _rewardIndex = std::make_unique<PrefsInt>(KEY_REWARD_INDEX, 0);
    _rewardDate = std::make_unique<PrefsDateTime>(KEY_REWARD_DATE);
}

void DailyRewardManager::EnsureLoaded() {
    if (!_rewardIndex || !_rewardDate) Initialize();
}

int DailyRewardManager::LocalDayOfMonth(PrefsDateTime::TimePoint t) {
    // The smallest date is answered before the cast below, since so early a moment may not fit the
    // system clock's own duration.
    if (t <= PrefsDateTime::MinValue()) return 1;
    const std::time_t tt = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(t));
    std::tm local{};
    if (!localtime_r(&tt, &local)) return 1;
    return local.tm_mday;
}

bool DailyRewardManager::RewardDue() {
    EnsureLoaded();
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(Now());
    const PrefsDateTime::TimePoint last = _rewardDate->GetValue();
    if (LocalDayOfMonth(now) == LocalDayOfMonth(last)) return false;
    // A clock set back before the last offer offers nothing until it passes that moment again.
    return now > last;
}

bool DailyRewardManager::ShowDailyReward() {
    if (!RewardDue()) return false;
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(Now());
    const DailyRewardDataConfig* table = ConfigManger::Instance().DailyRewardData;
    // The stored index is the row offered last and rows are looked up from 1. With DataCount 7 and
    // a stored 6, key is 7: row 7 is offered and the index goes back to 0, so the next offer is
    // row 1.
    const int key = _rewardIndex->GetValue() + 1;
    _rewardIndex->SetValue(key);
    if (!table || key >= table->DataCount) _rewardIndex->SetValue(0);
    // Index and date are stored before the row is looked up, so a missing row or table still uses
    // up this offer and the error is not repeated on every call.
    _rewardDate->SetValue(now);
    const DailyRewardData* row = table ? table->GetData(static_cast<uint32_t>(key)) : nullptr;
    if (!row) {
        MDebug::LogError("DailyRewardManager: no daily reward row " + std::to_string(key));
        return false;
    }
    return ScreenCalls::ShowUI(DIALOG, {row});
}
