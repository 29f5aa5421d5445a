// The prop-flight screen over the game: prop icons fly from where they were won into their buttons, and
// the props are granted when they land (at once when there is nothing to fly to).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"

// Flies prop icons from where they were won into their buttons, then grants them.
class FlyPropUI : public UIBase {
  public:
    static constexpr const char* NAME = "FlyPropUI";
    // Where granted props fly to: the game screen's prop buttons, index EPropType - 1 (Tip, Boom, Undo,
    // Swap); the game screen sets them when it shows.
    static inline ContextSlot<std::array<engine::Node*, 4>> Targets;
    static constexpr float FLY_TIME = 1.3f;
    static constexpr float SHRINK_DELAY = 0.65f;
    static constexpr float SHRINK_TIME = 0.65f;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override { OnClose(); }

    void OnFlyProp(engine::Node* from, EPropType type, int num, std::string way, std::string location);
    int FlyingCount() const { return _flying; }

  private:
    engine::Node* Spawn(int slot);
    std::array<engine::Node*, 4> _templates{};  // Icon_Tip, Icon_Bomb, Icon_Undo, Icon_Swap
    std::array<std::vector<engine::Node*>, 4> _pools;
    std::array<engine::Vec2, 4> _propFlyPos{};
    std::array<bool, 4> _hasTarget{};
    bool _listening = false;
    int _flying = 0;
};
