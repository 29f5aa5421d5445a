// Board gifts: the entries the board commands call with a cell view's anchored position after a merge or a
// deleted row. They drop no gift: no gift timer, pool or collection is kept.
#pragma once

#include "board/BoardViews.h"
#include "foundation/Singleton.h"

class PropGiftManager : public Singleton<PropGiftManager> {
  public:
    void DoMerge(BoardPoint position) { (void)position; }
    void GetGiftInLine(BoardPoint position) { (void)position; }
    void GetGiftInPosition(BoardPoint position) { (void)position; }
};
