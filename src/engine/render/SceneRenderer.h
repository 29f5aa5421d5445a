// Draws a world through a Renderer: canvas layers by sort order, nodes in hierarchy order, canvas-group alpha
// multiplied down the tree, RectMask clip rectangles pushed around their subtrees.
#pragma once

#include "engine/platform/Color.h"

namespace engine {

class World;
class Renderer;

// Draws every layer; the caller begins and ends the renderer's frame.
void RenderWorld(World& world, Renderer& renderer);

}  // namespace engine
