// The Easy board: the classic board with a wider pair rule. Two neighbours whose sum is below ten may also
// be taken: the first is crossed out and added into the second.
#pragma once

#include "board/Map_Classic.h"

// Row colours and weights, view binding, adds and the no-moves dialog are the classic board's.
class Map_Easy : public Map_Classic {
  public:
    bool Judge(NumNode* node1, NumNode* node2) override;
    void Merge(NumNode* node1, NumNode* node2) override;
    bool ShowTip() override;

    using Map_Endless::ChangeNodeNumber;
    // The add-merge's number change: not animated, always raises the node's number callback.
    void ChangeNodeNumber(NumNode* node, int number);

  protected:
    void InitMapSaver() override;
};
