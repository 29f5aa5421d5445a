// Draws a world through a Renderer: canvas layers by sort order, nodes in hierarchy order, canvas-group alpha
// multiplied down the tree, RectMask clip rectangles pushed around their subtrees.
#pragma once

#include "engine/platform/Color.h"

namespace engine {

class World;
class Renderer;

// Draws every layer; the caller begins and ends the renderer's frame.
void RenderWorld(World& world, Renderer& renderer);

// Makes the textures of the trees queued with World::PrepareAhead, node by node, until budgetMs have passed
// (at least one node per call). Returns whether nodes are left for a later call.
bool PrepareAheadStep(World& world, Renderer& renderer, double budgetMs);

}  // namespace engine
