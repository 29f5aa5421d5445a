// Analytics: the level, prop and flow reports of the game. The entries take the callers' arguments and
// send nothing: no event is written or handed to a platform.
#pragma once

#include <string_view>

#include "foundation/GameTypes.h"
#include "foundation/Singleton.h"

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
  public:
    void OnLevelEnter(EGameMode mode) { (void)mode; }
    void OnLevelWin(EGameMode mode, int timer) { (void)mode, (void)timer; }
    void OnLevelFailed(EGameMode mode, int timer) { (void)mode, (void)timer; }

    // "level_finish", "level_fail", "level_out" of the level-based Classic run.
    void SendLevelEvent(std::string_view eventName, int levelId, int finishTime) {
        (void)eventName, (void)levelId, (void)finishTime;
    }
    // The player left a game for the menu.
    void LevelQuit(EGameMode mode) { (void)mode; }
    // The player restarted a game from the pause dialog, after this many seconds on the board.
    void LevelRetry(EGameMode mode, int timer) { (void)mode, (void)timer; }
    // An event without parameters (an achievement's completion).
    void SendEvent(std::string_view eventName) { (void)eventName; }
    // A screen was shown: "ui_screen_{0}" with the screen's analytics name ("home", "statistics").
    void SendScreenEvent(std::string_view screen) { (void)screen; }
    // Lifetime use count of a prop after a use (the "consume_{0}..." milestones).
    void UsePropCount(EPropType type, int count) { (void)type, (void)count; }
    // A prop used: its analytics name ("Hint", "Bomb", "Undo", "Swap"), amount, mode, count now held.
    void PropConsum(std::string_view propName, int num, EGameMode mode, int count) {
        (void)propName, (void)num, (void)mode, (void)count;
    }
    // "progressbar_click": the reward-box progress was tapped, with where ("in_game").
    void ProgressbarClick(std::string_view location) { (void)location; }
    // Props granted: the prop's type name, amount, how and where they came from, count now held.
    void PropObtain(std::string_view propType, int num, std::string_view way, std::string_view location,
                    int count) {
        (void)propType, (void)num, (void)way, (void)location, (void)count;
    }
};
