// Canvas layers and canvas-group rules shared by drawing and raycasting.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Decides which canvases fill the screen, in what order layers come, and whether groups let a node
// take input. A canvas looks at its ancestors when it wakes or is enabled, and fills the screen
// only if none of them has an enabled canvas. CollectCanvasLayers flattens the active tree into
// one sorted list, while the group checks climb from a node towards its root.
void Canvas::Awake() {
    RefreshRoot();
}
void Canvas::OnEnable() {
    RefreshRoot();
}
void Canvas::OnDisable() {
    node()->SetFillsScreen(false);
}

void Canvas::RefreshRoot() {
    bool nested = false;
    for (Node* n = node()->parent(); n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) nested = true;
    node()->SetFillsScreen(!nested);
}

bool StartsOwnLayer(const Node* node) {
    auto* c = node->GetComponentWithRole<Canvas>(kRoleCanvas);
    return c && c->enabled();
}

namespace {
void CollectNested(Node* n, std::vector<CanvasLayer>& out) {
    for (auto& ch : n->children()) {
        if (!ch->activeInHierarchy()) continue;
        if (StartsOwnLayer(ch.get())) out.push_back({ch.get(), ch->GetComponent<Canvas>()->sortOrder});
        // Goes on below a nested canvas too, so deeper ones become separate entries in the same
        // flat list.
        CollectNested(ch.get(), out);
    }
}
}  // namespace

void CollectCanvasLayers(const World& world, std::vector<CanvasLayer>& out) {
    out.clear();
    world.ForEachRoot([&](Node* root) {
        if (!root->activeInHierarchy() || root->IsInert()) return;
        auto* c = root->GetComponentWithRole<Canvas>(kRoleCanvas);
        // A root gets an entry even without an enabled canvas, at order 0.
        out.push_back({root, c && c->enabled() ? c->sortOrder : 0});
        CollectNested(root, out);
    });
    // Stability matters: layers of equal order stay in tree order, a parent before its nested
    // canvases.
    std::stable_sort(out.begin(), out.end(),
                     [](const CanvasLayer& a, const CanvasLayer& b) { return a.sortOrder < b.sortOrder; });
}

bool CanvasGroup::NodeBlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (auto* g = n->GetComponentWithRole<CanvasGroup>(kRoleCanvasGroup); g && g->enabled()) {
            // A group's own refusal counts before ignoreParentGroups, which only stops the climb
            // to the groups above.
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

bool CanvasGroup::NodeInteractable(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (auto* g = n->GetComponentWithRole<CanvasGroup>(kRoleCanvasGroup); g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace engine
