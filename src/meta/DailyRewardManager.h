// Daily rewards: once per calendar day the next row of the daily reward table is offered, in a cycle over
// all rows. The game flow asks for it through ShowDailyReward; when the reward is due it opens the daily
// reward dialog with that row. The offer date is stored in UTC and compared by the player's local day.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "foundation/PrefsValue.h"
#include "foundation/Singleton.h"

struct DailyRewardData;

class DailyRewardManager : public Singleton<DailyRewardManager> {
    friend class Singleton<DailyRewardManager>;

  public:
    static constexpr const char* KEY_REWARD_INDEX = "DailyRewardManager_rewardIndex";
    static constexpr const char* KEY_REWARD_DATE = "DailyRewardManager_rewardDate";
    static constexpr const char* DIALOG = "DailyRewardUI";

    // The clock; tests move it.
    std::function<std::chrono::system_clock::time_point()> Now = [] {
        return std::chrono::system_clock::now();
    };

    void Initialize() override;
    // Opens the dialog with the next row when a reward is due today; true when it opened.
    bool ShowDailyReward();
    // No reward was offered yet today (and the clock was not set back before the last offer).
    bool RewardDue();

    int RewardIndex() const { return _rewardIndex ? _rewardIndex->GetValue() : 0; }
    PrefsDateTime::TimePoint RewardDate() const {
        return _rewardDate ? _rewardDate->GetValue() : PrefsDateTime::MinValue();
    }
    // The day of the month of a moment in the player's time zone; the smallest date counts as the 1st.
    static int LocalDayOfMonth(PrefsDateTime::TimePoint t);

  private:
    DailyRewardManager() = default;
    void EnsureLoaded();
    std::unique_ptr<PrefsInt> _rewardIndex;
    std::unique_ptr<PrefsDateTime> _rewardDate;
};
