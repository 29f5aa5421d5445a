// The swap prop: the player taps two digits; each gets a frame that grows over it, and when the second frame
// has grown the two numbers are swapped through the game flow.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/ServiceRegistry.h"

class NumNode;
namespace engine {
class Node;
}

class SwapSelectHandler : public engine::ComponentOf<SwapSelectHandler> {
  public:
    static SwapSelectHandler* Instance() { return s_instance; }
    static constexpr const char* ENDLESS_PARENT = "/Map_Classic/Scroll View/Viewport/Content";
    static constexpr const char* SURVIVAL_PARENT = "/Map_Survival/MapGrid";
    static constexpr float GROW_TIME = 0.2f;
    static constexpr float GROW_SCALE = 1.05f;

    // The two frame images, set in the scene.
    std::vector<engine::Node*> SelectBG;

    SwapSelectHandler() = default;
    SwapSelectHandler(const SwapSelectHandler& o) : ComponentOf(o), SelectBG(o.SelectBG) {}
    ~SwapSelectHandler() override;
    void RemapReferences(const engine::NodeMap& map) override {
        for (auto*& n : SelectBG) Remap(n, map);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void EnableHandler();
    void DisableHander();
    // A touched cell: its node, whose view (node->Item) gives the frame its rectangle.
    void OnImgDown(NumNode* node);
    void SetParent(int index, engine::Node* itemTransform, bool startSwap);
    void Swap();

    bool IsEnable() const { return _isEnable; }
    NumNode* Chosen(int i) const { return _numItems[static_cast<size_t>(i)]; }
    engine::Node* Parent() const { return _parent; }

  private:
    void FindParents();
    static inline ContextSlot<SwapSelectHandler*> s_instance;
    engine::Node* _mapEndlessParent = nullptr;
    engine::Node* _survivalParent = nullptr;
    bool _isEnable = false;
    std::array<NumNode*, 2> _numItems{nullptr, nullptr};
    engine::Node* _parent = nullptr;
};
