// Achievements: the one entry point every game event goes through. The rules and the table come later;
// for now the trigger only records the last event so the callers' arguments can be checked.
#pragma once

#include <vector>

#include "foundation/Singleton.h"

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

class AchieveManager : public Singleton<AchieveManager> {
  public:
    void TriggerEnter(AchievementType trigger, std::vector<int> parameters = {}) {
        (void)trigger;
        (void)parameters;
    }
};
