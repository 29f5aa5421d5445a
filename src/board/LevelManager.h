// The level manager: the mode being played and the board of each mode, building boards from saved or new
// number lists, and the win and loss sequences of a board. The game manager drives it; what the boards
// report goes out through the board events its owner hands in.
#pragma once

#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardViews.h"
#include "foundation/GameTypes.h"
#include "foundation/Singleton.h"

class MapBase;
class Map_NewClassic;
class Map_Classic;
class Map_Dynamic;
class Map_Easy;

class LevelManager : public Singleton<LevelManager> {
  public:
    MapBase* CurMap = nullptr;
    ::Map_NewClassic* Map_NewClassic = nullptr;
    ::Map_Classic* Map_Classic = nullptr;
    ::Map_Dynamic* Map_Dynamic = nullptr;
    MapBase* Map_Survival = nullptr;
    ::Map_Easy* Map_Easy = nullptr;
    EGameMode GameMode = EGameMode::Classic;
    // The game screen's companions of the boards, set by each companion while it lives.
    BoardCompanions Companions;
    // Remote tuning values, handed in by the game.
    BoardTuning Tuning;

    // The board events: the ones handed in, or the defaults of a board played on its own.
    IBoardEvents& Events() { return _events ? *_events : _noEvents; }
    void SetEvents(IBoardEvents* events) { _events = events; }
    bool HasEvents(const IBoardEvents* events) const { return _events == events; }

    void Initialize() override;
    // Binds the boards of the loaded scene (the scene tree finds them by path; until then the host sets
    // them).
    void InitMapRoot(::Map_NewClassic* newClassic, ::Map_Classic* classic, ::Map_Dynamic* dynamic,
                     MapBase* survival, ::Map_Easy* easy);
    bool SetMode(EGameMode mode);
    // Every board's records read again from the store, after it was emptied or replaced underneath them.
    void ReloadSaves();
    void ResetCurMapRandom();
    void ResetCurMapFixed(const std::vector<int>& nums);
    void LevelStart();
    void LevelExit();
    void LevelSuccess();
    void LevelFailed();
    void LevelRevive();

  private:
    IBoardEvents* _events = nullptr;
    IBoardEvents _noEvents;
};

// The board events and companions of the running game (the level manager's, created on first use).
IBoardEvents& BoardEventsOf();
BoardCompanions& BoardCompanionsOf();
