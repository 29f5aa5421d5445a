// Pointer event data and the handler interfaces a component implements to receive pointer events.
// The EventSystem delivers each event to the first node, from the hit graphic up through its ancestors,
// that has an enabled component implementing the interface (all such components on that node receive it).
#pragma once

#include <memory>

#include "engine/scene/Math.h"

namespace engine {

class Node;
class World;

// A node reference that turns null when the node is deleted.
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(Node* n);  // NOLINT: implicit on purpose
    Node* get() const { return _token.expired() ? nullptr : _node; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return get() == o.get(); }

  private:
    Node* _node = nullptr;
    std::weak_ptr<void> _token;
};

struct PointerEventData {
    int pointerId = 0;   // 0: the first touch or the left mouse button
    bool touch = false;  // a finger (leaves on release) rather than a mouse (hovers)
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;         // wheel notches; y > 0 scrolls up (towards the top of the content)
    NodeRef pointerEnter;     // node under the pointer (the hit graphic's node)
    NodeRef pointerPress;     // node that took the press (down handler, else click handler)
    NodeRef rawPointerPress;  // hit node at press time
    NodeRef pointerDrag;      // node that handles drags for this press
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    World* world = nullptr;

    // The position and the delta in world units (y up).
    Vec2 WorldPosition() const;
    Vec2 WorldDelta() const;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
