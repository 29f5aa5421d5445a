// The game's answer to what the boards report: the game manager's win, loss and Classic-run handling,
// achievements, analytics, gifts, adverts, the player's total score, the touch blocker, sounds and the
// no-moves dialog; and the values the boards read (online state, play state, the Classic run, remote
// tuning). Installed on the level manager at start-up after the level manager, removed at shutdown.
#pragma once

#include "board/BoardEvents.h"

class GameBoardEvents : public IBoardEvents {
  public:
    bool ScoresCount() override;
    bool IsPlaying() override;
    ClassicRunState ClassicRun() override;

    void OnLevelEnter(EGameMode mode) override;
    void OnLevelWin(EGameMode mode, int time, int score) override;
    void OnWinRecorded(EGameMode mode) override;
    void OnLevelLost(EGameMode mode, int time, int score) override;

    void PlaySound(std::string_view name) override;
    void OnPairTaken() override;
    void OnScoreAdded(int score) override;
    void OnRecordScore(int curScore) override;
    void OnMergeCounted(EGameMode mode) override;
    void OnTimerTick() override;
    void OnBestTimer(int bestTimer) override;
    void OnMergeWithoutRow(BoardPoint at) override;
    void OnMergeUndone(BoardPoint at) override;
    void OnRowCleared(BoardPoint at) override;
    void OnNoMoves() override;

    void OnClassicRunScore(int score) override;
    void OnClassicRunDeadEnd() override;

    // Hands the remote tuning values to the level manager again (at install and when they change).
    void RefreshTuning();
};

// Installs the game's board events on the current level manager and keeps its tuning values current;
// Remove takes them off again. Install again after the level manager is re-created.
void InstallGameBoardEvents();
void RemoveGameBoardEvents();
