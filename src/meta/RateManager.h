// The rating prompt's timing: counts the minutes the game has run (up to 30), then offers "RateUI" at most
// once a day until the player rates with five stars, who is sent to the store page.
#pragma once

#include <functional>
#include <string>

#include "foundation/PrefsValue.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"

class RateManager : public Singleton<RateManager> {
    friend class Singleton<RateManager>;

  public:
    static constexpr int SHOW_RATE_MINUTE = 30;
    static constexpr int STATE_NOT_DUE = 0;
    static constexpr int STATE_DUE = 1;
    static constexpr int STATE_RATED = 2;

    // Starts the play-time counter when a prompt may still come.
    void Initialize() override;
    // Opens the prompt when it is due and was not shown today; true when it opened.
    bool ShowRateUI();
    // The prompt is due and was not shown today.
    bool PromptDue() const;
    void SetRateSuccess();

    int PlayTime() const;
    int RateState() const;
    int ShowRateDay() const;

    // Today's day of the month (tests set it).
    static inline ContextSlot<std::function<int()>> TodayDayOfMonth;
    // The game's page in the store (opened through the platform's engine::Share; without one, logged).
    static std::string StorePageUrl();

  private:
    RateManager();
    int Today() const;
    void OnMinute();
    PrefsInt _playTime;
    PrefsInt _rateState;
    PrefsInt _showRateDay;
};
