// Reaching the scene object of a board cell's view: a cell view (ICellView) on screen is also an engine
// component, so the input and the effects find its rectangle without knowing the view's class.
#pragma once

#include "board/BoardViews.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Node;
}

inline engine::Node* CellViewNode(ICellView* view) {
    auto* component = dynamic_cast<engine::Component*>(view);
    return component ? component->node() : nullptr;
}

// The centre of a node's world bounds expressed in another node's local space.
engine::Vec2 CentreIn(engine::Node* item, engine::Node* space);
