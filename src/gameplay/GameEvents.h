// What the game flow tells the meta-game (analytics, adverts, achievements, daily rewards), and whether the
// device is online. The game manager's owner hands it in; with none, reports are dropped and the device
// counts as online, as for the game played on its own.
#pragma once

#include <string_view>

#include "foundation/GameTypes.h"

struct RankData;

// The player's lifetime score and the tier it falls in (null when the rank table is missing).
struct RankProgress {
    int Score = 0;
    const RankData* Rank = nullptr;
};

// The gift box of rewarded videos: videos watched today, videos the box needs (0: no box), and whether
// today's box was taken.
struct BoxProgress {
    int Count = 0;
    int Needed = 0;
    bool Taken = false;
};

class IGameEvents {
  public:
    virtual ~IGameEvents() = default;

    virtual bool IsOnline() { return true; }

    // A level of the Classic run: "level_finish", "level_fail", "level_out", "level_reset".
    virtual void OnLevelEvent(std::string_view name, int levelId, int time) {
        (void)name, (void)levelId, (void)time;
    }
    virtual void OnLevelQuit(EGameMode mode) { (void)mode; }
    virtual void OnLevelRetry(EGameMode mode, int time) { (void)mode, (void)time; }
    // A prop was spent: its use count so far and what is left of it.
    virtual void OnPropUsed(EPropType type, std::string_view propName, int useCount, EGameMode mode,
                            int left) {
        (void)type, (void)propName, (void)useCount, (void)mode, (void)left;
    }
    // The hint showed a pair.
    virtual void OnTipUsed() {}
    // The player added numbers.
    virtual void OnNumbersAdded() {}
    // A place where an interstitial advert may be shown ("level_fail", "pause_continue", ...).
    virtual void ShowInterstitial(std::string_view placement) { (void)placement; }
    virtual void ShowDailyReward() {}
    // The rank progress the game screen shows; none without the meta-game.
    virtual RankProgress CurrentRank() { return {}; }
    // Props were granted: how and where they came from, and the count now held.
    virtual void OnPropObtained(EPropType type, int num, std::string_view way, std::string_view location,
                                int count) {
        (void)type, (void)num, (void)way, (void)location, (void)count;
    }
    // Today's progress towards the gift box, shown on the game screen; none without the meta-game.
    virtual BoxProgress CurrentBoxProgress() { return {}; }
    // The game screen's reward-box button was pressed.
    virtual void OnProgressbarClick() {}
    // The game screen's wheel tile was tapped (the wheel offer's English name), just before the wheel opens.
    virtual void OnWheelTileClick(std::string_view offerName) { (void)offerName; }
    // Seconds without a move before the hint button bounces.
    virtual int IdleHintSeconds() { return 15; }
    // The first-launch tutorial finished its scripted step `step` (1 for the first).
    virtual void OnGuideStep(int step) { (void)step; }
    // The tutorial ended: played to the end, or skipped.
    virtual void OnGuideClose(bool isFinish) { (void)isFinish; }
    // The banner advert: hidden while the tutorial runs, shown again when it ends.
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
};
