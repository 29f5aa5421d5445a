// Picking cells on the real app's board as a player would, by looking at it: boards are dealt from the
// system's random source, so tests cannot name their cells in advance.
#pragma once

#include <functional>
#include <utility>

#include "board/MapBase.h"
#include "board/NumNode.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace testsupport {

// Two cells in sight that the board takes as a pair, the first in board order; `accept` narrows the choice.
// Null pair when none is in sight.
inline std::pair<NumNode*, NumNode*> VisiblePair(AppDriver& app, MapBase* map,
                                                 const std::function<bool(NumNode*, NumNode*)>& accept = {}) {
    auto inSight = [&app](NumNode* n) {
        return n->IsActive() && n->Item && app.Touchable(NumItemNode(n->Item));
    };
    for (NumNode* a : map->NodeList)
        for (NumNode* b : map->NodeList)
            if (a != b && inSight(a) && inSight(b) && map->Judge(a, b) && (!accept || accept(a, b)))
                return {a, b};
    return {nullptr, nullptr};
}

}  // namespace testsupport
