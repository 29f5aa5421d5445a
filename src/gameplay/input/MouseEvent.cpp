// The first touch, read from the bound event system.
#include "gameplay/input/MouseEvent.h"

#include "engine/input/EventSystem.h"
#include "foundation/CommonFunction.h"

void MouseEvent::Bind(engine::EventSystem* input) {
    CommonFunction::Input = input;
}

engine::EventSystem* MouseEvent::Input() {
    return CommonFunction::Input;
}

engine::Vec2 MouseEvent::Position() {
    engine::EventSystem* input = Input();
    if (!input) return {};
    const engine::PointerEventData* d = input->Pointer(0);
    if (!d) return {};
    // A press being handed out has not been marked pressed yet; its position is already the press point.
    const bool pressing = d->eligibleForClick && d->position == d->pressPosition;
    if (!d->pressed && !pressing && !input->WasPointerReleasedThisFrame(0)) return {};
    return d->position;
}

bool MouseEvent::IsPointUp() {
    return Input() && Input()->WasPointerReleasedThisFrame(0);
}

int MouseEvent::TouchCount() {
    return Input() ? Input()->PressedPointerCount() : 0;
}
