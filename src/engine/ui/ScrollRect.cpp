// Scroll view movement: dragging with rubber-banding, inertia with deceleration, clamping, wheel and
// normalized positions. Works in the viewport's local units; the content is a direct child of the viewport.
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/platform/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
float RubberDelta(float overStretching, float viewSize) {
    // A view with no size would divide by zero below, so it gives no stretch.
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the overshoot and approaches viewSize without reaching it: an
    // overshoot of 100 in a view of 100 gives 1 - 1/1.55, about 35.5 units.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// One step of a damped spring towards target. The velocity is read and written back, so the caller
// must keep it between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is 0.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of e^-x, the decay over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step would pass the target, so it lands exactly on it and the velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

float& Axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float AxisOf(Rect r, int a, bool max) {
    return a == 0 ? (max ? r.x + r.w : r.x) : (max ? r.y + r.h : r.y);
}
}  // namespace

Node* ScrollRect::View() const {
    return viewport ? viewport : node();
}

// Refreshes both cached rectangles in the viewport's local space. CalculateOffset and the
// normalized positions read them, so this must run after anything moves the content.
void ScrollRect::UpdateBounds() {
    Node* view = View();
    _viewBounds = view->LocalRect();
    if (!content) {
        _contentBounds = _viewBounds;
        return;
    }
    Vec2 corners[4];
    content->GetWorldCorners(corners);
    // Going through world space takes in the content's own scale and rotation; the result is the
    // axis-aligned box around its four corners.
    Matrix inv = view->WorldMatrix().Inverse();
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx = -mn;
    for (auto& c : corners) {
        Vec2 p = inv.Apply(c);
        mn = {std::fmin(mn.x, p.x), std::fmin(mn.y, p.y)};
        mx = {std::fmax(mx.x, p.x), std::fmax(mx.y, p.y)};
    }
    // A content smaller than the view behaves as if it were view-sized, anchored at its pivot.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vec2 pivot = content->rect().pivot();
    Vec2 excess = _viewBounds.Size() - size;
    // With a view 400 high, content 100 high and pivot y 1, the centre drops by 150 and the height
    // becomes 400, so the top edge stays put and the box grows downwards.
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.w;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.h;
    }
    _contentBounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the correction to add to the moved content so that it covers the view again, zero if it
// already does. For a view 0..100 and content -50..150, a delta of 70 puts the left edge at 20 and
// gives -20. Since UpdateBounds makes the content at least view-sized, one axis has a gap on one
// side at most.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = _contentBounds.Min() + delta, mx = _contentBounds.Max() + delta;
    if (horizontal) {
        if (mn.x > _viewBounds.x)
            offset.x = _viewBounds.x - mn.x;
        else if (mx.x < _viewBounds.x + _viewBounds.w)
            offset.x = _viewBounds.x + _viewBounds.w - mx.x;
    }
    if (vertical) {
        if (mx.y < _viewBounds.y + _viewBounds.h)
            offset.y = _viewBounds.y + _viewBounds.h - mx.y;
        else if (mn.y > _viewBounds.y)
            offset.y = _viewBounds.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 cur = content->rect().anchoredPosition();
    // An axis that does not scroll keeps its present position, whatever the caller computed.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        content->rect().SetAnchoredPosition(p);
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2 screen, Vec2& out) const {
    World* w = e.world ? e.world : World::Current();
    if (!w) return false;
    out = View()->WorldToLocal(w->ScreenToWorld(screen));
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // A second pointer cannot take over a drag that is under way.
    if (!content || _dragging || !IsActiveAndEnabled()) return;
    UpdateBounds();
    // From the press point, so the content stays under the finger across the drag threshold.
    if (!LocalCursor(e, e.pressPosition, _pointerStart)) return;
    _contentStart = content->rect().anchoredPosition();
    _dragging = true;
    _dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !content) return;
    Vec2 cursor;
    if (!LocalCursor(e, e.position, cursor)) return;
    UpdateBounds();
    // Counted from the start of the drag rather than from the last event, so the rubber-band
    // reduction is not applied again to its own result.
    Vec2 pos = _contentStart + (cursor - _pointerStart);
    Vec2 offset = CalculateOffset(pos - content->rect().anchoredPosition());
    // This puts the content at the edge; Elastic then gives back a damped part of the overshoot,
    // so an offset of -100 in a view of 100 ends about 35.5 past the edge.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, _viewBounds.w);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, _viewBounds.h);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Only the pointer that began the drag ends it. The velocity stays, for LateUpdate to coast
    // on.
    if (e.pointerId != _dragPointer) return;
    _dragging = false;
    _dragPointer = -1;
}

void ScrollRect::OnDisable() {
    // Left set, this flag would make OnBeginDrag refuse every later drag.
    _dragging = false;
    _dragPointer = -1;
    _velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content || !IsActiveAndEnabled()) return;
    UpdateBounds();
    Vec2 d = e.scrollDelta;
    if (vertical && !horizontal) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        // The sign flips so that wheel up moves the content right: d.y = 1 gives d.x = -1, then
        // +60 at a sensitivity of 60.
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = -d.y;
        d.y = 0;
    }
    // Wheel up shows what is above: the content moves down.
    Vec2 pos = content->rect().anchoredPosition() + Vec2{-d.x, -d.y} * scrollSensitivity;
    // Elastic is held at the edge here too, so the wheel does not stretch the content.
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
        pos += CalculateOffset(pos - content->rect().anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    float dt = Time::deltaTime();
    Vec2 offset = CalculateOffset({});
    // While dragging, OnDrag alone places the content; otherwise each axis springs back, coasts or
    // stops by itself.
    if (!_dragging && dt > 0 && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 pos = content->rect().anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(_velocity, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float& p = Axis(pos, a);
                p = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: 1000 units per
                // second falls to about 367 after half a second at 0.135.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            pos += CalculateOffset(pos - content->rect().anchoredPosition());
        SetContentPosition(pos);
    }
    Vec2 now = content->rect().anchoredPosition();
    if (_dragging && inertia && dt > 0) {
        Vec2 newVelocity = (now - _prevPosition) / dt;
        // Blending smooths uneven pointer motion: at 60 frames per second each frame contributes
        // about a sixth, and from 0.1 seconds up the new value replaces the old.
        _velocity = Lerp(_velocity, newVelocity, std::fmin(1.0f, dt * 10));
    }
    if (!horizontal) _velocity.x = 0;
    if (!vertical) _velocity.y = 0;
    // The first pass only records the position, so the initial placement raises nothing.
    if (_hasPrev && now != _prevPosition) onValueChanged.Invoke(normalizedPosition());
    _prevPosition = now;
    _hasPrev = true;
}

// The hidden length before the view divided by the whole hidden length: view 0..100 over content
// -50..150 gives 50 / 100 = 0.5. Stretched content can give values outside 0..1.
Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vec2 r;
    for (int a = 0; a < 2; ++a) {
        float cs = a == 0 ? _contentBounds.w : _contentBounds.h;
        float vs = a == 0 ? _viewBounds.w : _viewBounds.h;
        float vmin = AxisOf(_viewBounds, a, false), cmin = AxisOf(_contentBounds, a, false);
        // With nothing to scroll the division would be by about zero, so the answer is 0 or 1.
        if (cs <= vs + 1e-4f)
            Axis(r, a) = vmin > cmin + 1e-4f ? 1.0f : 0.0f;
        else
            Axis(r, a) = (vmin - cmin) / (cs - vs);
    }
    return r;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// The inverse of normalizedPosition: for a view 0..100 and content 200 wide, value 1 puts the
// content's minimum at -100. It bypasses SetContentPosition, so code can also move an axis that
// the user cannot scroll.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    float cs = axis == 0 ? _contentBounds.w : _contentBounds.h;
    float vs = axis == 0 ? _viewBounds.w : _viewBounds.h;
    float hidden = cs - vs;
    float contentMin = AxisOf(_viewBounds, axis, false) - value * hidden;
    Vec2 pos = content->rect().anchoredPosition();
    float target = Axis(pos, axis) + contentMin - AxisOf(_contentBounds, axis, false);
    if (std::fabs(Axis(pos, axis) - target) > 0.01f) {
        Axis(pos, axis) = target;
        content->rect().SetAnchoredPosition(pos);
        UpdateBounds();
    }
}

}  // namespace engine
