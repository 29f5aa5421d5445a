// Geometry helpers shared by the input and the board effects.
#include "gameplay/input/CellViews.h"

#include "engine/scene/Node.h"

engine::Vec2 CentreIn(engine::Node* item, engine::Node* space) {
    if (!item || !space) return {};
    return space->WorldToLocal(item->WorldRect().Center());
}
