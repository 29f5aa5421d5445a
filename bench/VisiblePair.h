// What the play benchmarks and the window probe do for a move: take a pair the player can see, both of its
// cells with their views on screen, as a tap would.
#pragma once

#include "board/Map_Endless.h"
#include "board/NumNode.h"
#include "foundation/ObjectPool.h"

// Merges the first such pair in board order; false when none is in sight.
inline bool MergeVisiblePair(Map_Endless& map) {
    for (NumNode* n : map.NodeList) {
        if (!n->IsActive() || !n->Item) continue;
        NodeVector* near = map.GetNeighborList(n->Index);
        NumNode* partner = nullptr;
        for (NumNode* q : *near)
            if (!partner && q->IsActive() && q->Item && map.Judge(n, q)) partner = q;
        Extend::Pool::ObjectPool::Recycle<NodeVector>(near);
        if (partner) {
            map.Merge(n, partner);
            return true;
        }
    }
    return false;
}
