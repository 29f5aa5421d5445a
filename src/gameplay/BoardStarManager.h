// The decorative stars behind the board: game flow shows them for the mode at every game start and tells
// them of every add. The stars are drawn by the board effects, which are not in yet; these are the entries.
#pragma once

#include "foundation/GameTypes.h"
#include "foundation/Singleton.h"

class BoardStarManager : public Singleton<BoardStarManager> {
    friend class Singleton<BoardStarManager>;

  public:
    void ShowStars(EGameMode mode) { ShownMode = mode; }
    void OnAddNumber() {}

    EGameMode ShownMode = EGameMode::Classic;

  private:
    BoardStarManager() = default;
};
