// Mode switching and the end-of-board sequences (analytics, game manager, board, achievements, in that
// order).
#include "board/LevelManager.h"

#include "board/MapBase.h"
#include "board/MapRandom.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "foundation/ObjectPool.h"
#include "gameplay/GameManager.h"
#include "meta/AchieveManager.h"
#include "meta/GameAnalyticsManager.h"

void LevelManager::Initialize() {
    // A node list given back to the pool is emptied.
    Extend::Pool::ObjectPool::SetRecycleAction<NodeVector>([](NodeVector& list) { list.clear(); });
}

void LevelManager::InitMapRoot(::Map_NewClassic* newClassic, ::Map_Classic* classic, ::Map_Dynamic* dynamic,
                               MapBase* survival, ::Map_Easy* easy) {
    Map_NewClassic = newClassic;
    Map_Classic = classic;
    Map_Dynamic = dynamic;
    Map_Survival = survival;
    Map_Easy = easy;
}

bool LevelManager::SetMode(EGameMode mode) {
    GameMode = mode;
    switch (mode) {
        case EGameMode::Classic:
            CurMap = Map_NewClassic;
            break;
        case EGameMode::Dynamic:
            CurMap = Map_Dynamic;
            break;
        case EGameMode::Survival:
            CurMap = Map_Survival;
            break;
        case EGameMode::Easy:
            CurMap = Map_Easy;
            break;
        default:
            break;
    }
    if (!CurMap) return true;
    bool empty = CurMap->GetMapSaver()->IsMapEmpty();
    // A damaged save counts as none: the caller starts a new board, which replaces it in the store.
    if (!empty && !CurMap->InitFromSave()) empty = true;
    return empty;
}

void LevelManager::ResetCurMapRandom() {
    if (CurMap) CurMap->Init(MapRandomManager::Instance().GetRamdomMap(), true);
}

void LevelManager::ResetCurMapFixed(const std::vector<int>& nums) {
    if (CurMap) CurMap->Init(nums, true);
}

void LevelManager::LevelStart() {
    GameAnalyticsManager::Instance().OnLevelEnter(GameMode);
    if (CurMap) CurMap->LevelStart();
}

void LevelManager::LevelExit() {
    if (CurMap) CurMap->LevelExit();
}

void LevelManager::LevelSuccess() {
    if (!CurMap) return;
    ::MapSaver* saver = CurMap->GetMapSaver();
    GameAnalyticsManager::Instance().OnLevelWin(GameMode, saver->CurTimer.Value());
    GameManager::Instance().GameSuccess(saver->CurTimer.Value(), saver->CurScore.Value());
    CurMap->LevelSuccess();
    AchieveManager& ach = AchieveManager::Instance();
    ach.TriggerEnter(AchievementType::TotalWinGame);
    switch (GameMode) {
        case EGameMode::Classic:
            ach.TriggerEnter(AchievementType::WinGameClassic);
            break;
        case EGameMode::Dynamic:
            ach.TriggerEnter(AchievementType::WinGameDynamic);
            break;
        case EGameMode::Survival:
            ach.TriggerEnter(AchievementType::WinGameSurvival);
            break;
        case EGameMode::Easy:
            ach.TriggerEnter(AchievementType::WinGameCasual);
            break;
        default:
            break;
    }
}

void LevelManager::LevelFailed() {
    if (!CurMap) return;
    ::MapSaver* saver = CurMap->GetMapSaver();
    GameAnalyticsManager::Instance().OnLevelFailed(GameMode, saver->CurTimer.Value());
    GameManager::Instance().GameFailed(saver->CurTimer.Value(), saver->CurScore.Value());
    CurMap->LevelFailed();
}

void LevelManager::LevelRevive() {
    if (CurMap) CurMap->LevelRevive();
}
