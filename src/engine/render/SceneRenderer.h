// Draws a world through a Renderer: canvas layers by sort order, nodes in hierarchy order, canvas-group alpha
// multiplied down the tree, RectMask clip rectangles pushed around their subtrees.
#pragma once

#include "engine/platform/Color.h"

namespace engine {

class World;
class Renderer;
class Node;

// Draws every layer; the caller begins and ends the renderer's frame.
void RenderWorld(World& world, Renderer& renderer);

// Draws the subtrees under n (not n's own graphics) as RenderWorld draws them, in ctx.
struct DrawContext;
void DrawChildrenOf(Node* n, DrawContext& ctx);

// Makes the textures of the trees queued with World::PrepareAhead, node by node, within budgetMs: the first
// node of a call always (unless firstAnyway is off), each further one only when the time it is expected to
// take (its pictures' and texts' pixels at the pace the last nodes were made at, and the fonts its texts
// load at sizes not used yet) fits what is left, so a large picture or a font load does not start at the
// end of a frame's share. Returns whether nodes are left for a later call.
bool PrepareAheadStep(World& world, Renderer& renderer, double budgetMs, bool firstAnyway = true);
// The time a node is expected to take at the present pace (for tests of the pacing).
double PrepareAheadEstimateMs(Node* node, float scale);

}  // namespace engine
