// The scroll stick's knob.
#include "gameplay/input/ScrollSpeedBtn.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

// Turns pointer drags into a knob position and an offset from the rest point. OnDrag maps the
// screen point into the parent's space, and SetPosition places the knob and reports through
// OnBtnDrag. Start records the rest point once; a press or a placement calls it first, so the
// knob's own move can't be taken for the rest point.
void ScrollSpeedBtn::Start() {
    if (_started) return;
    _started = true;
    _originalPos = node()->rect().anchoredPosition();
}

bool ScrollSpeedBtn::ScreenToParent(const engine::PointerEventData& e, engine::Vec2& out) const {
    engine::Node* parent = node()->parent();
    if (!parent || !e.world) return false;
    const engine::Matrix& m = parent->WorldMatrix();
    if (m.Determinant() == 0.0f) return false;
    const engine::Vec2 local = parent->WorldToLocal(e.world->ScreenToWorld(e.position));
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    out = local;
    return true;
}

void ScrollSpeedBtn::OnPointerDown(engine::PointerEventData&) {
    Start();
    if (OnBtnDown) OnBtnDown();
}

void ScrollSpeedBtn::OnDrag(engine::PointerEventData& e) {
    engine::Vec2 p;
    if (!ScreenToParent(e, p)) return;
    SetPosition(p);
}

void ScrollSpeedBtn::SetPosition(engine::Vec2 localPoint) {
    Start();
    // The local point is measured from the parent's pivot; the anchored position from the knob's anchor.
    engine::Node* parent = node()->parent();
    const engine::Rect pr = parent ? parent->LocalRect() : engine::Rect{};
    // In a parent 200 wide with a centred pivot, pr.x is -100; an anchorMin.x of 0 puts the
    // reference at -100, so a local x of 30 becomes an anchored 130.
    const engine::Vec2 anchorRef{pr.x + pr.w * node()->rect().anchorMin().x,
                                 pr.y + pr.h * node()->rect().anchorMin().y};
    const engine::Vec2 anchored = localPoint - anchorRef;
    node()->rect().SetAnchoredPosition(anchored);
    if (OnBtnDrag) OnBtnDrag(anchored - _originalPos);
}

// Reports no offset. Called before Start, it also sets the rest point, which Start reads from the
// current position.
void ScrollSpeedBtn::SetAnchorPosition(engine::Vec2 pos) {
    node()->rect().SetAnchoredPosition(pos);
}

void ScrollSpeedBtn::OnPointerUp(engine::PointerEventData&) {
    if (returnsToRest) {
        node()->rect().SetAnchoredPosition(_originalPos);
        if (OnBtnDrag) OnBtnDrag({0, 0});
    }
    if (OnBtnUp) OnBtnUp();
}
