// Board gifts: the entries the board commands call with a cell view's anchored position after a merge or a
// deleted row. They drop no gift: no gift timer, pool or collection is kept. The prop fly targets are set by
// the game screen and read by the prop flights.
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
