// The level manager: the mode being played and the board of each mode, building boards from saved or new
// number lists, and the win and loss sequences of a board.
#pragma once

#include <vector>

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

    void Initialize() override;
    // Binds the boards of the loaded scene (the scene tree finds them by path; until then the host sets
    // them).
    void InitMapRoot(::Map_NewClassic* newClassic, ::Map_Classic* classic, ::Map_Dynamic* dynamic,
                     MapBase* survival, ::Map_Easy* easy);
    bool SetMode(EGameMode mode);
    void ResetCurMapRandom();
    void ResetCurMapFixed(const std::vector<int>& nums);
    void LevelStart();
    void LevelExit();
    void LevelSuccess();
    void LevelFailed();
    void LevelRevive();
};
