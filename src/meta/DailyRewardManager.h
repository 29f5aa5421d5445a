// Daily rewards: game flow offers the day's reward through ShowDailyReward, which opens the reward dialog
// when there is one. No reward cycle or offer date is kept, and the desktop build has no reward dialog, so
// by default nothing opens.
#pragma once

#include <memory>
#include <utility>

#include "foundation/Singleton.h"

class DailyRewardManager : public Singleton<DailyRewardManager> {
    friend class Singleton<DailyRewardManager>;

  public:
    // The dialog that offers the day's reward.
    class RewardDialog {
      public:
        virtual ~RewardDialog() = default;
        // True when it opened.
        virtual bool Open() = 0;
    };

    // True when the dialog was opened.
    bool ShowDailyReward() { return _dialog && _dialog->Open(); }
    // Null: there is no dialog to open.
    void SetRewardDialog(std::unique_ptr<RewardDialog> dialog) { _dialog = std::move(dialog); }

  private:
    DailyRewardManager() = default;
    std::unique_ptr<RewardDialog> _dialog;
};
