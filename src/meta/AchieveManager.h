// Achievements: every game event the board and the game flow report goes through TriggerEnter, which moves
// one progress counter per achievement type, completes each achievement whose counter reached its
// threshold (opening the reward box and the banner, sending its analytics event) and keeps every counter
// and state in the preference store.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"

enum class AchievementType {
    StartGame = 1,
    TotalMerge = 2,
    BastScore = 3,
    WinGameClassic = 4,
    WinGameDynamic = 5,
    WinGameSurvival = 6,
    TotalWinGame = 7,
    TotalGameTimer = 8,
    MergeWhitoutUndo = 9,
    MergeWhitoutTip = 10,
    BestTimer = 11,
    CompleteAchieve = 12,
    WinGameCasual = 13,
    MergeWhitoutBomb = 14,
    MergeWhitoutSwap = 15,
    TotalScore = 16,
    ConsumeTip = 17,
};

// The enumerator name, as used in the progress keys ("" for a value outside the enumeration).
std::string_view ToString(AchievementType type);

enum class AchievementState { Uncompleted = 0, Completed = 1, GotReward = 2 };

// The analytics event sent when an achievement completes ("" for an id without one).
std::string_view AchievementEventName(uint32_t id);

struct AchStatistic {
    int AchieveType = 0;
    AchievementType EAchieveType = AchievementType::StartGame;
    int Progress = 0;
};

struct AchievementInfo {
    const ::AchievementData* Data = nullptr;
    uint32_t ID = 0;
    AchievementState IsCompleted = AchievementState::Uncompleted;
};

class AchieveManager : public Singleton<AchieveManager> {
  public:
    // Builds the lists from the achievement table and the stored counters and states.
    void Initialize() override;

    // The one entry of every game event; the first parameter is the event's value (the game mode for
    // TotalMerge).
    void TriggerEnter(AchievementType trigger, std::vector<int> parameters = {});

    int GetProgressByAchievementType(AchievementType type);
    bool GetAchievementState(uint32_t id) const;
    int GetAchieveProgress(AchievementType type) const;

    int AddAchieveProgress(AchievementType type, int factor);
    void SetAchieveProgress(AchievementType type, int progress);     // raise only
    void SetAchieveProgressMin(AchievementType type, int progress);  // keep the shortest non-zero value
    // Every counter and state as its key holds it ("AchievementProgress_<type name>",
    // "AchievementState_<id>"): all of them the first time, then those that moved since.
    void SaveDatas();

    const std::vector<AchievementInfo>& CompletedList() const { return _completed; }
    const std::vector<AchievementInfo>& UncompletedList() const { return _uncompleted; }
    const std::vector<AchStatistic>& Statistics() const { return _statistics; }
    // The uncompleted achievement closest to completion (its counter's share of its threshold; a best time
    // counts once one is set), or the first uncompleted one; null when every one is completed. The reward
    // box and banner built ahead show it, so the textures they make are the ones most likely drawn.
    const ::AchievementData* LikelyNext() const;
    // Every type whose counter moved since start-up.
    bool InChangeSet(AchievementType type) const { return _changed.count(static_cast<int>(type)) > 0; }

  private:
    AchStatistic* FindStatistic(AchievementType type);
    const AchStatistic* FindStatistic(AchievementType type) const;
    AchStatistic& CreateStatistic(AchievementType type);
    void RaiseMergeRuns(int mode);
    void ReportMissing(std::string_view what, AchievementType type);
    void GetCurFightChangeList();
    void CompleteAchievement(size_t index);

    void MarkMoved(const AchStatistic& s);

    std::vector<AchStatistic> _statistics;
    std::map<int, bool> _changed;
    std::vector<AchievementInfo> _completed;
    std::vector<AchievementInfo> _uncompleted;
    std::set<std::string> _reported;  // missing-type errors already logged

    // What SaveDatas writes: the keys are made once, and after the first save only what moved since the
    // last one is written again (the store holds the rest already).
    std::vector<std::string> _progressKeys;  // one per statistic, same order
    std::vector<bool> _progressDirty;        // one per statistic, same order
    std::map<uint32_t, std::string> _stateKeys;
    std::vector<uint32_t> _statesDirty;  // achievements completed since the last save
    bool _savedOnce = false;
};
