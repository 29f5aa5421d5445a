// Prop flights: a pooled icon per prop, a curved path into its button while it shrinks, the grant on landing.
#include "gameplay/screen/FlyPropUI.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "foundation/MessageCenter.h"
#include "gameplay/PlayerData.h"
#include "gameplay/view/NumItem.h"

// Flies an icon for each FLY_PROP message and grants the props when it lands. The templates and
// target points are prepared here, and OnShow and OnClose start and stop the listening. OnFlyProp
// takes an icon from Spawn, runs a path and a shrink on it together, and the end of the shrink
// grants the props and returns the icon to its pool.
void FlyPropUI::OnInitialize(engine::Node* root) {
    static const char* names[4] = {"Icon_Tip", "Icon_Bomb", "Icon_Undo", "Icon_Swap"};
    for (int i = 0; i < 4; ++i) {
        _templates[i] = FindElement(root, names[i]);
        if (_templates[i]) _templates[i]->SetActive(false);
    }
    // Each prop's target point, once: the centre of its button in this screen's space.
    const std::array<engine::Node*, 4>& targets = Targets;
    for (int i = 0; i < 4; ++i) {
        // The targets are read only here, so a button set later does not change where icons fly.
        _hasTarget[i] = targets[i] != nullptr;
        if (targets[i]) _propFlyPos[i] = BoundsCentreIn(targets[i], root);
    }
}

void FlyPropUI::OnShow(const UIParams&) {
    // The flag keeps a repeated OnShow from adding a second listener, which would grant each prop
    // twice.
    if (_listening) return;
    _listening = true;
    MessageCenter::AddListener(
        MessageID::FLY_PROP,
        Callback<engine::Node*, EPropType, int, std::string, std::string>(this, &FlyPropUI::OnFlyProp));
}

void FlyPropUI::OnClose() {
    if (!_listening) return;
    _listening = false;
    MessageCenter::RemoveListener(
        MessageID::FLY_PROP,
        Callback<engine::Node*, EPropType, int, std::string, std::string>(this, &FlyPropUI::OnFlyProp));
}

engine::Node* FlyPropUI::Spawn(int slot) {
    // Landed icons are reused first, and a new copy is made only when the slot's pool is empty.
    if (!_pools[slot].empty()) {
        engine::Node* n = _pools[slot].back();
        _pools[slot].pop_back();
        n->SetActive(true);
        return n;
    }
    if (!_templates[slot]) return nullptr;
    engine::Node* n = engine::Node::Instantiate(*_templates[slot], _uiRoot);
    n->SetActive(true);
    return n;
}

void FlyPropUI::OnFlyProp(engine::Node* from, EPropType type, int num, std::string way,
                          std::string location) {
    // Prop types 1 to 4 map to slots 0 to 3, and any other type is dropped by the check below.
    const int slot = static_cast<int>(type) - 1;
    if (slot < 0 || slot > 3 || !from || num <= 0) return;
    engine::Node* icon = Spawn(slot);
    if (!icon || !_hasTarget[slot]) {
        // Nothing to fly: grant at once rather than lose the props.
        PlayerData::Instance().ChangeProp(type, num, way, location);
        if (icon) {
            icon->SetActive(false);
            _pools[slot].push_back(icon);
        }
        return;
    }
    const engine::Vec2 start = BoundsCentreIn(from, _uiRoot);
    const engine::Vec2 target = _propFlyPos[slot];
    icon->rect().SetAnchoredPosition(start);
    // A reused icon was shrunk to zero by its last flight, so its scale is restored.
    icon->rect().SetLocalScale(1.0f);
    // The middle point stays near the start in x and halfway in y, which bends the path. From
    // (100, 0) to (600, 400) it is (200, 200).
    const engine::Vec2 mid{target.x + (start.x - target.x) * 0.8f, (start.y + target.y) / 2};
    engine::Tween::Path(icon, {mid, target}, FLY_TIME).SetEase(engine::Ease::Linear);
    ++_flying;
    // Delay and shrink take 0.65 each, together the 1.3 of the path, so the icon vanishes as it
    // arrives.
    engine::Tween::Scale(icon, 0.0f, SHRINK_TIME)
        .SetDelay(SHRINK_DELAY)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, icon, slot, type, num, way, location] {
            PlayerData::Instance().ChangeProp(type, num, way, location);
            icon->SetActive(false);
            _pools[slot].push_back(icon);
            --_flying;
        });
}
