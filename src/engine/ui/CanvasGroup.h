// CanvasGroup: alpha, interactable and blocksRaycasts for a whole subtree; nested groups multiply alpha and
// combine the flags unless a group ignores its parents.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Node;

class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    unsigned char Roles() const override { return kRoleCanvasGroup; }

    // The groups above a node (and on it) agree that it receives touches / is interactable.
    static bool NodeBlocksRaycasts(const Node* node);
    static bool NodeInteractable(const Node* node);

  private:
    float _alpha = 1.0f;
};

}  // namespace engine
