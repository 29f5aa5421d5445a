// Daily rewards: game flow offers the day's reward through ShowDailyReward. The cycle, its records and the
// dialog come with the reward screens; until then the entry only counts the offers and opens nothing.
#pragma once

#include "foundation/Singleton.h"

class DailyRewardManager : public Singleton<DailyRewardManager> {
    friend class Singleton<DailyRewardManager>;

  public:
    // True when the dialog was opened.
    bool ShowDailyReward() {
        ++OfferRequests;
        return false;
    }
    int OfferRequests = 0;

  private:
    DailyRewardManager() = default;
};
