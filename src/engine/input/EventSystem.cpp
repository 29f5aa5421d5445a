// Raycasting in canvas order and the pointer state machine: enter/exit, press, drag threshold, click, wheel.
#include "engine/input/EventSystem.h"

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Finds the topmost graphic under a point and takes each pointer through enter, press, drag, click
// and release. The down, move and up calls fetch the pointer's record from _pointers, update its
// position, hit-test and deliver to handlers at once. Records hold nodes as NodeRef, which turns
// null on deletion, so they are read again after handlers have run. Key presses and releases
// gather until EndFrame clears them, so it has to run after the frame's queries.
NodeRef::NodeRef(Node* n) : _node(n) {
    if (n) _token = n->LifeToken();
}

Vec2 PointerEventData::WorldPosition() const {
    World* w = world ? world : World::Current();
    return w ? w->ScreenToWorld(position) : position;
}

// Screen y runs down and world y up, hence the sign change: at scale 2 a delta of (10, 6) becomes
// (5, -3).
Vec2 PointerEventData::WorldDelta() const {
    World* w = world ? world : World::Current();
    float s = w ? w->scale() : 1.0f;
    return {delta.x / s, -delta.y / s};
}

namespace {
// Depth-first in draw order; the last hit is the topmost.
void RaycastNode(Node* n, Vec2 wp, bool isLayerRoot, bool blocked, const Node* force, Graphic*& best) {
    if (!n->activeInHierarchy()) return;
    // A nested layer is tested at its own place in Raycast's layer order, not as part of its
    // parent's layer.
    if (!isLayerRoot && StartsOwnLayer(n)) return;
    // One group that doesn't block raycasts shuts out its whole subtree, unless a group further
    // down ignores its parents and starts afresh from its own flag.
    if (auto* g = n->GetComponentWithRole<CanvasGroup>(kRoleCanvasGroup); g && g->enabled())
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
    // A point outside the mask drops the children too, even those whose own rectangles reach
    // beyond it.
    if (auto* m = n->GetComponentWithRole<RectMask>(kRoleRectMask); m && m->enabled())
        if (!n->LocalRect().Contains(n->WorldToLocal(wp))) return;
    if (!blocked && n->HasRole(kRoleGraphic)) {
        for (auto& c : n->components()) {
            if (!(c->roles() & kRoleGraphic)) continue;
            auto* gr = static_cast<Graphic*>(c.get());
            // The forced node is excused only from the raycastTarget flag; it must still be
            // active, enabled and hit.
            if ((!gr->raycastTarget() && n != force) || !gr->IsActiveAndEnabled()) continue;
            // Later hits overwrite earlier ones, so the walk can't stop at the first.
            if (gr->HitTest(n->WorldToLocal(wp), n->LocalRect())) best = gr;
        }
    }
    for (auto& ch : n->children()) RaycastNode(ch.get(), wp, false, blocked, force, best);
}
}  // namespace

Graphic* EventSystem::Raycast(Vec2 screenPos, const Node* countAsTarget) const {
    std::vector<CanvasLayer> layers;
    CollectCanvasLayers(_world, layers);
    Vec2 wp = _world.ScreenToWorld(screenPos);
    // Goes from the last layer to the first, and the first layer with a hit wins, whatever lies
    // under it.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // A layer's own groups and masks above its root still apply.
        bool blocked = it->root->parent() && !CanvasGroup::NodeBlocksRaycasts(it->root->parent());
        Graphic* best = nullptr;
        RaycastNode(it->root, wp, true, blocked, countAsTarget, best);
        if (best) return best;
    }
    return nullptr;
}

Node* EventSystem::HitNode(Vec2 pos) const {
    Graphic* g = Raycast(pos);
    return g ? g->node() : nullptr;
}

// Makes the record on first sight of an id. References into a std::map survive later inserts, so
// callers can hold this one while handlers bring in other pointers.
PointerEventData& EventSystem::Data(int id, bool touch) {
    auto [it, fresh] = _pointers.try_emplace(id);
    PointerEventData& d = it->second;
    if (fresh) {
        d.pointerId = id;
        d.world = &_world;
    }
    d.touch = touch;
    return d;
}

// Only the branches that differ are told. Going from C in A/B/C to D in A/D, C and B get exit, D
// gets enter, and A hears nothing. With a null hit there is no common ancestor, so exits run up to
// the root.
void EventSystem::EnterExit(PointerEventData& d, Node* hit) {
    Node* old = d.pointerEnter.get();
    if (old == hit) return;
    Node* common = nullptr;
    for (Node* a = old; a && !common; a = a->parent())
        if (hit && hit->IsChildOf(a)) common = a;
    for (Node* n = old; n && n != common; n = n->parent())
        Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Changed between the two loops: exit handlers still see the old node, enter handlers the new
    // one.
    d.pointerEnter = hit;
    for (Node* n = hit; n && n != common; n = n->parent())
        Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerDown(int id, Vec2 pos, bool touch) {
    PointerEventData& d = Data(id, touch);
    if (d.pressed) PointerUp(id, d.position, touch);  // a lost release: finish the old press first
    _focus.Drop();
    onPointerDown.Invoke(id);
    d.delta = pos - d.position;
    d.position = d.pressPosition = pos;
    d.dragging = false;
    d.eligibleForClick = true;
    Node* hit = HitNode(pos);
    EnterExit(d, hit);
    // The nearest down handler takes the press, and a click handler is looked for only when there
    // is none. PointerUp later compares this node with the click handler under the release.
    Node* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
    Node* drag = FindHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    // Set last, so the handlers called above still see pressed as false.
    d.pressed = true;
}

// Shared by PointerMove and PointerUp. Hovering is updated for every move; the drag part needs a
// press that found a drag handler.
void EventSystem::Move(PointerEventData& d, Vec2 pos) {
    d.delta = pos - d.position;
    d.position = pos;
    EnterExit(d, HitNode(pos));
    Node* drag = d.pointerDrag.get();
    if (!d.pressed || !drag) return;
    // Measured from the press point, not the previous position, so slow moves add up. With a
    // threshold of 10, a press at (100, 100) starts dragging at (106, 108), and that same move
    // also delivers the first OnDrag.
    if (!d.dragging && (pos - d.pressPosition).Length() >= dragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A press that turned into a drag on another node is no longer a click.
        if (Node* press = d.pointerPress.get(); press != drag) {
            // The press ends here with its up event; clearing pointerPress keeps PointerUp from
            // sending a second one. A node that handles both press and drag keeps its press and
            // can still be clicked.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    if (d.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerMove(int id, Vec2 pos, bool touch) {
    PointerEventData& d = Data(id, touch);
    Move(d, pos);
}

void EventSystem::PointerUp(int id, Vec2 pos, bool touch) {
    PointerEventData& d = Data(id, touch);
    // Ignores an up without a press, such as one that follows PointerCancel.
    if (!d.pressed) return;
    // Brings the hovered node up to date before the click test. This move can also start a drag
    // and clear pointerPress, so the press is read after it.
    if (pos != d.position) Move(d, pos);
    Node* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Node* clickHandler = FindHandler<IPointerClickHandler>(d.pointerEnter.get());
    // A click needs the release over the same handler that took the press. It comes after the up
    // event and before the end of a drag.
    if (press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (Node* drag = d.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = d.dragging = d.eligibleForClick = false;
    d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
    _releasedThisFrame.insert(id);
    if (touch) EnterExit(d, nullptr);  // a lifted finger leaves; a mouse keeps hovering
}

// Looks the id up without Data, so cancelling an unknown pointer creates no record.
void EventSystem::PointerCancel(int id) {
    auto it = _pointers.find(id);
    if (it == _pointers.end() || !it->second.pressed) return;
    PointerEventData& d = it->second;
    // Cleared before the up event, so its handlers can tell a cancel from a normal release.
    d.eligibleForClick = false;
    Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (d.dragging)
        if (Node* drag = d.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = d.dragging = false;
    d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
    _releasedThisFrame.insert(id);
    // Unlike in PointerUp, a mouse leaves too; its next move enters again.
    EnterExit(d, nullptr);
}

// Works on a temporary record with id -1, so scrolling leaves the hover and press state of real
// pointers alone.
void EventSystem::Wheel(Vec2 pos, Vec2 notches) {
    PointerEventData d;
    d.pointerId = -1;
    d.world = &_world;
    d.position = pos;
    d.scrollDelta = notches;
    ExecuteHierarchy<IScrollHandler>(HitNode(pos), [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::KeyInput(const KeyEvent& e) {
    if (e.down) {
        // Auto-repeat is not a new press: a held key stays in _keysDown but enters _keysPressed
        // once per push.
        if (!e.repeat) _keysPressed.insert(e.key);
        _keysDown.insert(e.key);
    } else {
        _keysDown.erase(e.key);
    }
    // The key sets are updated first, so focus and onKey listeners that query them see this
    // event's result. onBack fires after both.
    _focus.OnKey(e);
    onKey.Invoke(e);
    if (e.down && !e.repeat && (e.key == Key::Escape || e.key == Key::Back)) {
        _backPressed = true;
        onBack.Invoke();
    }
}

// Held keys and pointer records carry over to the next frame; only the per-frame records are
// emptied.
void EventSystem::EndFrame() {
    _focus.Refresh();
    _releasedThisFrame.clear();
    _keysPressed.clear();
    _backPressed = false;
}

bool EventSystem::IsPointerPressed(int id) const {
    auto it = _pointers.find(id);
    return it != _pointers.end() && it->second.pressed;
}

// Negative ids are left out: with 0, 1 and -1 pressed the count is 2.
int EventSystem::PressedPointerCount() const {
    int n = 0;
    for (auto& [id, d] : _pointers) n += (d.pressed && id >= 0) ? 1 : 0;
    return n;
}

Vec2 EventSystem::PointerPosition(int id) const {
    auto it = _pointers.find(id);
    return it == _pointers.end() ? Vec2{} : it->second.position;
}

// The record is live, not a copy, and changes with the pointer's next event.
const PointerEventData* EventSystem::Pointer(int id) const {
    auto it = _pointers.find(id);
    return it == _pointers.end() ? nullptr : &it->second;
}

}  // namespace engine
