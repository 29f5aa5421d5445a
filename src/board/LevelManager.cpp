// Mode switching and the end-of-board sequences: the game hears of a win first, then the board records it,
// then the game hears that it is recorded.
#include "board/LevelManager.h"

#include "board/MapBase.h"
#include "board/MapRandom.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "foundation/ObjectPool.h"

// Keeps CurMap on the board of the mode in play and passes the level hooks on to it. InitMapRoot
// has to bind the boards before SetMode can pick one; SetMode also loads that board's save, and a
// true result means the caller has to deal a board with one of the ResetCurMap calls before
// LevelStart. The board commands and the boards themselves reach the game's events and the
// screen's companions through the two accessors here, so both follow whatever is currently
// installed.
IBoardEvents& BoardEventsOf() {
    return LevelManager::Instance().Events();
}

BoardCompanions& BoardCompanionsOf() {
    return LevelManager::Instance().Companions;
}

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
        // A mode without a case keeps the previous CurMap, though GameMode has already changed.
        default:
            break;
    }
    // With no board bound for the mode there is nothing to resume, so the answer is the same as
    // for an empty save.
    if (!CurMap) return true;
    bool empty = CurMap->GetMapSaver()->IsMapEmpty();
    // A damaged save counts as none: the caller starts a new board, which replaces it in the store.
    if (!empty && !CurMap->InitFromSave()) empty = true;
    return empty;
}

// Rereads only the records; nodes already on a board stay as they are until it is built again.
void LevelManager::ReloadSaves() {
    for (MapBase* map : {static_cast<MapBase*>(Map_NewClassic), static_cast<MapBase*>(Map_Classic),
                         static_cast<MapBase*>(Map_Dynamic), Map_Survival, static_cast<MapBase*>(Map_Easy)})
        if (map && map->GetMapSaver()) map->GetMapSaver()->Reload();
}

void LevelManager::ResetCurMapRandom() {
    if (CurMap) CurMap->Init(MapRandomManager::Instance().GetRamdomMap(), true);
}

void LevelManager::ResetCurMapFixed(const std::vector<int>& nums) {
    if (CurMap) CurMap->Init(nums, true);
}

void LevelManager::LevelStart() {
    Events().OnLevelEnter(GameMode);
    if (CurMap) CurMap->LevelStart();
}

void LevelManager::LevelExit() {
    if (CurMap) CurMap->LevelExit();
}

void LevelManager::LevelSuccess() {
    if (!CurMap) return;
    ::MapSaver* saver = CurMap->GetMapSaver();
    // Time and score are read before the board's own LevelSuccess, which updates the saver and
    // cleans the board.
    Events().OnLevelWin(GameMode, saver->CurTimer.Value(), saver->CurScore.Value());
    // CurMap is tested again because the event handler just called may have changed it.
    if (CurMap) CurMap->LevelSuccess();
    Events().OnWinRecorded(GameMode);
}

void LevelManager::LevelFailed() {
    if (!CurMap) return;
    ::MapSaver* saver = CurMap->GetMapSaver();
    Events().OnLevelLost(GameMode, saver->CurTimer.Value(), saver->CurScore.Value());
    // Unlike a win, a loss in the base board leaves the nodes in place, which is what lets
    // LevelRevive carry on with the same game.
    if (CurMap) CurMap->LevelFailed();
}

void LevelManager::LevelRevive() {
    if (CurMap) CurMap->LevelRevive();
}
