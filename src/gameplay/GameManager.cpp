// Game flow: the Classic run's records and the entries the boards call at the end of a board.
#include "gameplay/GameManager.h"

#include "board/LevelManager.h"
#include "board/MapRandom.h"
#include "foundation/MessageCenter.h"

void GameManager::Initialize() {
    if (LevelID.Value() == 0) LevelID.SetValue(1);
}

void GameManager::RaiseGameStart() {
    std::vector<Callback<>> listeners = _onGameStart;
    for (const Callback<>& cb : listeners)
        if (cb) cb();
}

void GameManager::SetAddCount(int count) {
    AddCount.SetValue(count);
    MessageCenter::SendMessage(MessageID::UI_GAME_NEW_CLASSIC_ADD_COUNT, AddCount.Value());
}

void GameManager::SetNewClassicCurScore(int score) {
    CurScore.SetValue(score);
    if (BestScore.Value() < score) BestScore.SetValue(score);
}

void GameManager::ResetNewClassicLevel() {
    if (LevelManager::Instance().GameMode != EGameMode::Classic) return;
    LevelID.SetValue(1);
    SetNewClassicCurScore(0);
}

void GameManager::GameSuccess(int time, int score) {
    (void)time;
    (void)score;
    MapRandomManager::Instance().GameWin();
}

void GameManager::GameFailed(int time, int score) {
    (void)time;
    (void)score;
}

void GameManager::NewClassicFailed() {
    ++_newClassicFailedCount;
    ResetNewClassicLevel();
}
