// Selectable: the pressable base of Button and Toggle (interactable flag, colour tint of a target graphic
// while a mouse hovers it, while pressed or disabled). Button raises onClick; Toggle flips isOn and raises
// onValueChanged.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/platform/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    bool interactable = true;
    Color normalTint{1, 1, 1, 1};
    Color highlightedTint{0.92f, 0.92f, 0.92f, 1};  // a mouse over it or keyboard focus, not pressed
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    Node* targetGraphic = nullptr;  // node whose Graphic is tinted; null: this node

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return _down && _inside; }
    bool IsHighlighted() const { return (_hovered || _focused) && !_down; }
    // Keyboard focus (set by the event system's KeyboardFocus).
    bool IsFocused() const { return _focused; }
    void SetFocused(bool on) {
        _focused = on;
        ApplyTint();
    }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const NodeMap& map) override { Remap(targetGraphic, map); }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

  protected:
    void ApplyTint();
    Graphic* TargetGraphic() const;

  private:
    bool _down = false, _inside = false, _hovered = false, _focused = false;
};

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
  public:
    Signal<> onClick;
    // Sound name the game plays on click (the engine only stores it).
    std::string sound;
    void OnPointerClick(PointerEventData& e) override;
    // Clicks as if tapped (for keyboard shortcuts); nothing when not interactable.
    void Press();
};

class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
  public:
    Signal<bool> onValueChanged;
    Node* graphic = nullptr;  // shown while on (a check mark)
    bool isOn() const { return _isOn; }
    // notify false: change without raising onValueChanged.
    void SetIsOn(bool on, bool notify = true);
    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    void RemapReferences(const NodeMap& map) override {
        Selectable::RemapReferences(map);
        Remap(graphic, map);
    }

  private:
    bool _isOn = false;
};

}  // namespace engine
