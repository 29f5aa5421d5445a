// What the boards tell the game, and the few game values they read. The boards call no manager above them:
// the game's side implements this interface, hands it to the level manager, and decides what follows
// (the game manager's reactions, achievements, analytics, gifts, adverts). With none handed in, the defaults
// below apply: reports are dropped, scores count and the clock runs, as for a board played on its own.
#pragma once

#include <string_view>

#include "board/BoardViews.h"
#include "foundation/GameTypes.h"

// Remote tuning values the boards read, handed in by the game and kept current when they change.
struct BoardTuning {
    int IncreaseController = 2;    // 1: an add puts random digits instead of copies
    int DifficultyController = 2;  // 1: a new random board plants its pairs by difficulty
};

// The state of the Classic level run, which the game flow owns.
struct ClassicRunState {
    int LevelID = 1;
    int AddCount = 0;
    int CurScore = 0;
    int BestScore = 0;
};

class IBoardEvents {
  public:
    virtual ~IBoardEvents() = default;

    // ---- values read when needed
    // Scores count only while the device is online.
    virtual bool ScoresCount() { return true; }
    // A game is running and not paused: the board's clock ticks.
    virtual bool IsPlaying() { return true; }
    virtual ClassicRunState ClassicRun() { return {}; }

    // ---- the level's course (mode, the board's clock in seconds, its score)
    virtual void OnLevelEnter(EGameMode mode) { (void)mode; }
    // The board was cleared; the board records the win and cleans itself right after.
    virtual void OnLevelWin(EGameMode mode, int time, int score) { (void)mode, (void)time, (void)score; }
    // The board has recorded the win.
    virtual void OnWinRecorded(EGameMode mode) { (void)mode; }
    // The board cannot go on (Survival overflow); the board records the loss right after.
    virtual void OnLevelLost(EGameMode mode, int time, int score) { (void)mode, (void)time, (void)score; }

    // ---- moves and records
    virtual void PlaySound(std::string_view name) { (void)name; }
    // The player took a pair (adverts count merges).
    virtual void OnPairTaken() {}
    // A score entry that counted (online), added to the player's total.
    virtual void OnScoreAdded(int score) { (void)score; }
    // The mode's current-game record changed: its score, a merge counted, a second played, the best time.
    virtual void OnRecordScore(int curScore) { (void)curScore; }
    virtual void OnMergeCounted(EGameMode mode) { (void)mode; }
    virtual void OnTimerTick() {}
    virtual void OnBestTimer(int bestTimer) { (void)bestTimer; }
    // A pair was taken with no row deleted, at the anchored position of its cell view (gifts may drop).
    virtual void OnMergeWithoutRow(BoardPoint at) { (void)at; }
    // A taken digit was put back by undo, at its cell view's position (a gift dropped there goes back).
    virtual void OnMergeUndone(BoardPoint at) { (void)at; }
    // A shown row was cleared, at its first cell view's position (its gifts are collected; the row's
    // effect plays for a while, during which touches are held back).
    virtual void OnRowCleared(BoardPoint at) { (void)at; }
    // Two adds in a row left no pair to take.
    virtual void OnNoMoves() {}

    // ---- the Classic level run
    virtual void OnClassicRunScore(int score) { (void)score; }
    // No add and no pair are left: the run is lost.
    virtual void OnClassicRunDeadEnd() {}
};
