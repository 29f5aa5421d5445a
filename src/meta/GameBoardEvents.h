// The meta-game's answers to what the boards and the game flow report. GameBoardEvents: the game manager's
// win, loss and Classic-run handling, achievements, analytics, gifts, adverts, the player's total score,
// the touch blocker, sounds and the no-moves dialog, and the values the boards read (online state, play
// state, the Classic run, remote tuning). MetaGameEvents: the game flow's analytics, adverts, achievements
// and daily rewards. Installed at start-up after the game and level managers, removed at shutdown.
#pragma once

#include "board/BoardEvents.h"
#include "gameplay/GameEvents.h"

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

class MetaGameEvents : public IGameEvents {
  public:
    bool IsOnline() override;
    void OnLevelEvent(std::string_view name, int levelId, int time) override;
    void OnLevelQuit(EGameMode mode) override;
    void OnLevelRetry(EGameMode mode, int time) override;
    void OnPropUsed(EPropType type, std::string_view propName, int useCount, EGameMode mode,
                    int left) override;
    void OnTipUsed() override;
    void OnNumbersAdded() override;
    void ShowInterstitial(std::string_view placement) override;
    void ShowDailyReward() override;
    // The persisted lifetime score in the leaderboard's tiers.
    RankProgress CurrentRank() override;
    BoxProgress CurrentBoxProgress() override;
    void OnPropObtained(EPropType type, int num, std::string_view way, std::string_view location,
                        int count) override;
    void OnProgressbarClick() override;
    void OnWheelTileClick(std::string_view offerName) override;
    // The remote "hints_bounce" value.
    int IdleHintSeconds() override;
    // "onGuideClick" with the step; "finish_tutorial" when the tutorial was played to the end.
    void OnGuideStep(int step) override;
    void OnGuideClose(bool isFinish) override;
};

// Installs the board events on the current level manager (keeping its tuning values current) and the game
// events on the current game manager; Remove takes them off again. Install again after either manager is
// re-created.
void InstallGameBoardEvents();
void RemoveGameBoardEvents();
