// The gift box of rewarded videos: watching enough rewarded videos in one day unlocks a box of props (offer
// row 40), taken once a day from the game screen's box button. Today's count and the taken mark roll over
// at the first start on another day of the month; how many videos the box needs and how many rewarded
// videos a day allows come from the remote configuration.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"

struct ShopData;

enum class EGetRewardState { CanNotGet = 0, CanGet = 1, HasGot = 2 };

class ADCountRewardManager : public Singleton<ADCountRewardManager> {
    friend class Singleton<ADCountRewardManager>;

  public:
    static constexpr uint32_t BOX_OFFER_ID = 40;
    static constexpr const char* KEY_LAST_LAUNCH_DAY = "ADCountRewardManagerLastLaunchDay";
    static constexpr const char* KEY_TODAY_COUNT = "ADCountRewardManagerTodaySeeADCount";
    static constexpr const char* KEY_TODAY_GOT = "ADCountRewardManagertodayGotAward";

    // The clock; tests move it.
    std::function<std::chrono::system_clock::time_point()> Now = [] {
        return std::chrono::system_clock::now();
    };

    // Videos the box needs, and rewarded videos allowed a day (both from the remote configuration).
    int RewardSeeADCount = 5;
    int adLimitCount = 5;

    void Initialize() override;
    ~ADCountRewardManager() override;

    bool IsADCountMax() const;
    // After every rewarded video's reward (the advertising layer's count of today's videos calls it).
    void RewardAdSucceed();
    EGetRewardState GetRewardState() const;
    const ShopData* GetRewardData() const;
    // Grants the box when it can be taken: marks it taken, adds its props, shows the reward dialog.
    void GetReward();

    int TodaySeeADCount() const { return _todayCount ? _todayCount->Value() : 0; }
    bool TodayGotAward() const { return _todayGot && _todayGot->Value(); }

  private:
    ADCountRewardManager() = default;
    void ReadRemote();
    void OnRewardCounted(int countToday);
    std::unique_ptr<RecordInt> _lastLaunchDay;
    std::unique_ptr<RecordInt> _todayCount;
    std::unique_ptr<RecordBool> _todayGot;
    const ShopData* _boxData = nullptr;
    bool _listening = false;
};
