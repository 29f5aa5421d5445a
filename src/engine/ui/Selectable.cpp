// Pressed and disabled tints, button clicks and toggles.
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::NodeInteractable(node());
}

Graphic* Selectable::TargetGraphic() const {
    Node* t = targetGraphic ? targetGraphic : node();
    return t ? t->GetComponent<Graphic>() : nullptr;
}

// Disabled wins over pressed, and pressed over highlighted. A press dragged off the node shows the
// normal tint, because IsHighlighted also needs the pointer to be up.
void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    g->SetTint(!IsInteractable() ? disabledTint
               : IsPressed()     ? pressedTint
               : IsHighlighted() ? highlightedTint
                                 : normalTint);
}

void Selectable::Awake() {
    ApplyTint();
}
void Selectable::Update() {
    ApplyTint();
}  // canvas groups above may change at any time

void Selectable::OnDisable() {
    // Focus is kept, so a focused node is highlighted again at the next ApplyTint.
    _down = _inside = _hovered = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(normalTint);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Sets _inside as well, so the pressed state does not depend on an earlier enter event.
    _down = _inside = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData& e) {
    _inside = true;
    // A touch does not hover, so no highlight remains after the finger lifts.
    _hovered = !e.touch;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    _hovered = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::Awake() {
    Selectable::Awake();
    // Brings the check mark in line with the stored state without raising onValueChanged.
    if (graphic) graphic->SetActive(_isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the same value raises nothing, so a listener that writes the value back does not
    // loop. State and graphic change before the signal, so listeners see the new value.
    if (_isOn == on) return;
    _isOn = on;
    if (graphic) graphic->SetActive(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
