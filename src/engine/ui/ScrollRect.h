// ScrollRect: a scroll view. The content node moves inside the viewport by dragging (with the drag
// threshold), by the mouse wheel, or by code; when released it keeps its velocity and decelerates (inertia),
// and it is held inside the viewport (Clamped) or springs back (Elastic). normalizedPosition is 0..1 per axis
// (vertical: 1 = top). onValueChanged is raised whenever the content moved during a frame.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Signal.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Node* content = nullptr;
    Node* viewport = nullptr;  // null: this node
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60.0f;  // units per wheel notch

    Signal<Vec2> onValueChanged;

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool dragging() const { return _dragging; }

    Vec2 normalizedPosition();
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetNormalizedPosition(Vec2 p);
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
    // Content offset past the viewport's edges for a content moved by delta (units, viewport space).
    Vec2 CalculateOffset(Vec2 delta);

    // The draw pass places the content on whole pixels (see DrawContext).
    unsigned char Roles() const override { return kRoleScrollRect; }
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const NodeMap& map) override {
        Remap(content, map);
        Remap(viewport, map);
    }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  private:
    Node* View() const;
    void UpdateBounds();
    void SetContentPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& e, Vec2 screen, Vec2& out) const;

    Rect _viewBounds, _contentBounds;
    Vec2 _velocity;
    Vec2 _pointerStart, _contentStart, _prevPosition;
    bool _dragging = false;
    int _dragPointer = -1;
    bool _hasPrev = false;
};

}  // namespace engine
