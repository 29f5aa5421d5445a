// The first touch, read from the bound event system.
#include "gameplay/input/MouseEvent.h"

#include "engine/input/EventSystem.h"

engine::Vec2 MouseEvent::Position() {
    if (!s_input) return {};
    if (!s_input->IsPointerPressed(0) && !s_input->WasPointerReleasedThisFrame(0)) return {};
    return s_input->PointerPosition(0);
}

bool MouseEvent::IsPointUp() { return s_input && s_input->WasPointerReleasedThisFrame(0); }

int MouseEvent::TouchCount() { return s_input ? s_input->PressedPointerCount() : 0; }
