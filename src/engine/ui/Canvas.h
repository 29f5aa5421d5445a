// Canvas: a drawing layer with a sort order. A canvas with no canvas above it covers the screen (its own rect
// is ignored). Layers draw by sort order, then hierarchy order; raycasts go the other way, topmost first.
// RectMask clips its subtree (and its own graphics) to its rect, with a hard cut or fading out towards its
// top and bottom edges.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Node;
class World;

class Canvas : public ComponentOf<Canvas> {
  public:
    int sortOrder = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshRoot();
    unsigned char Roles() const override { return kRoleCanvas; }
};

class RectMask : public ComponentOf<RectMask> {
  public:
    // Units over which what it clips fades out towards its top and bottom edges (0: a hard cut).
    float softEdge = 0;
    unsigned char Roles() const override { return kRoleRectMask; }
};

// One drawing layer: a canvas node (or a scene root that has no canvas) and its sort order.
struct CanvasLayer {
    Node* root = nullptr;
    int sortOrder = 0;
};

// The layers of a world in draw order (bottom first). Nested canvases form their own layers and are left out
// of their parent's layer.
void CollectCanvasLayers(const World& world, std::vector<CanvasLayer>& out);
// True when the node holds an enabled Canvas that starts a layer of its own (other than the layer root).
bool StartsOwnLayer(const Node* node);

}  // namespace engine
