// The first touch, read from the bound event system.
#include "gameplay/input/MouseEvent.h"

#include "engine/input/EventSystem.h"

engine::Vec2 MouseEvent::Position() {
    if (!s_input) return {};
    const engine::PointerEventData* d = s_input->Pointer(0);
    if (!d) return {};
    // A press being handed out has not been marked pressed yet; its position is already the press point.
    const bool pressing = d->eligibleForClick && d->position == d->pressPosition;
    if (!d->pressed && !pressing && !s_input->WasPointerReleasedThisFrame(0)) return {};
    return d->position;
}

bool MouseEvent::IsPointUp() {
    return s_input && s_input->WasPointerReleasedThisFrame(0);
}

int MouseEvent::TouchCount() {
    return s_input ? s_input->PressedPointerCount() : 0;
}
