// Board gifts: the hooks the board commands call with a cell view's anchored position. The gifts themselves
// (timers, pool, collection) come later with the reward screens.
#pragma once

#include <array>

#include "board/BoardViews.h"
#include "foundation/Singleton.h"

namespace engine {
class Node;
}

class PropGiftManager : public Singleton<PropGiftManager> {
  public:
    void DoMerge(BoardPoint position) { (void)position; }
    void GetGiftInLine(BoardPoint position) { (void)position; }
    void GetGiftInPosition(BoardPoint position) { (void)position; }
    // Where granted props fly to: the game screen's prop buttons, index EPropType - 1 (Tip, Boom, Undo,
    // Swap).
    std::array<engine::Node*, 4> PropFlyTargets{};
};
