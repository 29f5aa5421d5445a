// Node tree, activation, component lifecycle and the cached rect layout.
#include "engine/scene/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/World.h"

namespace engine {

// ---------------------------------------------------------------- RectTransform

void RectTransform::Set(Vec2& field, Vec2 v) {
    // Setting the value a field already holds leaves the cached layout alone, so repeating a
    // setter with the same value costs no recalculation for the subtree.
    if (field == v) return;
    field = v;
    if (_node) _node->MarkLayoutDirty();
}

void RectTransform::SetRotation(float degrees) {
    if (_rotation == degrees) return;
    _rotation = degrees;
    if (_node) _node->MarkLayoutDirty();
}

// Solves the size formula of UpdateLayout for the size delta: the size is the anchors' span of the
// parent plus the delta. With anchors 0 to 1 across a parent 800 wide, asking for 700 stores -100.
// The size holds for the parent's present size; where the anchors are apart, a later parent resize
// changes it.
void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize = _node ? _node->ParentRect().Size() : Vec2{};
    SetSizeDelta(size - (_anchorMax - _anchorMin).Scale(parentSize));
}

Vec2 RectTransform::size() const {
    return _node->LocalRect().Size();
}
Rect RectTransform::rect() const {
    return _node->LocalRect();
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_node) _node->NotifyComponents();
}

bool Component::IsActiveAndEnabled() const {
    return _node && _enabled && _awoken && !_destroyed && _node->activeInHierarchy();
}

// ---------------------------------------------------------------- Node

Node::Node(std::string name) : _name(std::move(name)) {
    // The rect reaches its node through this pointer, both to mark the layout dirty and to read
    // the parent's size.
    _rect._node = this;
}

// Tearing down here, before the members go, lets OnDisable and OnDestroy run while the children
// and components still exist.
Node::~Node() {
    TearDown();
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index].get();
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

// Takes ownership. A negative index, or one past the end, appends.
Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
    if (!child) throw std::logic_error("Node::AddChild: null child under " + GetPath());
    Node* raw = child.get();
    raw->_parent = this;
    // Only a root carries the scene pointer; scene() finds it by climbing to the root.
    raw->_scene = nullptr;
    if (index < 0 || index > ChildCount()) index = ChildCount();
    _children.insert(_children.begin() + index, std::move(child));
    // MarkLayoutDirty stops at a node that is already dirty, so the flag is cleared first to make
    // the walk go on below this child.
    raw->_layoutDirty = false;
    raw->MarkLayoutDirty();
    raw->RefreshActive(_activeInHierarchy);
    return raw;
}

// Unlinks the node and hands its ownership to the caller, who must keep the result or the node is
// freed. The result is null for a detached root, which is in no list here. Active state and layout
// are not refreshed; AddChild does that when the node goes in again.
std::unique_ptr<Node> Node::Release() {
    std::unique_ptr<Node> self;
    auto take = [&](std::vector<std::unique_ptr<Node>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (_parent)
        take(_parent->_children);
    else if (_scene)
        take(_scene->_roots);
    _parent = nullptr;
    _scene = nullptr;
    return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == _parent && (newParent || _scene)) return;
    // IsChildOf counts the node itself, so this also refuses making a node its own parent.
    if (newParent && newParent->IsChildOf(this))
        throw std::logic_error("Node::SetParent: " + newParent->GetPath() + " is inside " + GetPath());
    Vec2 worldPos = worldPositionStays ? WorldPosition() : Vec2{};
    // Looked up before Release, which clears the parent and scene pointers that lead to it.
    Scene* sc = scene();
    if (!newParent && !sc)
        throw std::logic_error("Node::SetParent(nullptr): " + GetPath() + " is in no scene");
    std::unique_ptr<Node> self = Release();
    if (!self)
        throw std::logic_error("Node::SetParent: " + GetPath() + " is a detached root owned elsewhere");
    if (newParent)
        newParent->AddChild(std::move(self));
    else
        sc->AddRoot(std::move(self));
    // Only the position is kept; rotation and scale now act under the new parent.
    if (worldPositionStays) SetWorldPosition(worldPos);
}

int Node::GetSiblingIndex() const {
    const auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    // SetAsLastSibling relies on this clamp. The index is the final place, counted after the node
    // is taken out: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    auto self = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->_parent)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_scene;
}

std::string Node::GetPath() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->_name;
    return path;
}

// Walks the path from this node, even when it starts with a slash, since empty segments and "."
// stay where they are. Among children of the same name the first wins. A missing child, or ".."
// above the root, gives null; an empty path gives this node.
Node* Node::Find(std::string_view path) {
    Node* cur = this;
    size_t pos = 0;
    while (cur && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view seg =
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (seg == "..")
            cur = cur->_parent;
        else if (!seg.empty() && seg != ".") {
            Node* next = nullptr;
            for (auto& ch : cur->_children)
                if (ch->_name == seg) {
                    next = ch.get();
                    break;
                }
            cur = next;
        }
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return cur;
}

// ---------------------------------------------------------------- activation and lifecycle

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void Node::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive;
    // Children depend on this node only through its effective state, so when that is unchanged
    // nothing below can change either.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    NotifyComponents();
    // Walked by index because the hooks may add children, which can move the vector's storage.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(now);
}

void Node::NotifyComponents() {
    if (_tornDown && _components.empty()) return;
    // Hooks held back here are not lost: WakeTree calls this again once the tree is no longer
    // inert.
    if (IsInert()) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        bool want = c->_awoken && c->_enabled && _activeInHierarchy && !c->_destroyed && !_tornDown;
        if (want && !c->_enableNotified) {
            // The flag changes before the hook runs, so a hook that leads back here, through
            // SetEnabled for example, does not set off the same call twice.
            c->_enableNotified = true;
            c->OnEnable();
        } else if (!want && c->_enableNotified) {
            c->_enableNotified = false;
            c->OnDisable();
        }
    }
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::logic_error("Node::AddComponent: null component on " + GetPath());
    Component* raw = component.get();
    raw->_node = this;
    NoteRoles(raw);
    _components.push_back(std::move(component));
    // On an inert tree the component stays unawoken until WakeTree. Otherwise Awake runs at once,
    // even on an inactive node; only OnEnable waits for the node to be active.
    if (!IsInert()) {
        raw->_awoken = true;
        raw->Awake();
        NotifyComponents();
    }
    return raw;
}

void Node::SetInert(bool inert) {
    _inert = inert;
    // If an ancestor is still inert, nothing wakes yet.
    if (!inert && !IsInert()) WakeTree();
}

bool Node::IsInert() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_inert) return true;
    return false;
}

// Goes parent before children, and on each node wakes all components before sending OnEnable, so
// OnEnable can count on its sibling components being awake. Components already awake get no second
// Awake.
void Node::WakeTree() {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->_awoken && !c->_destroyed) {
            c->_awoken = true;
            c->Awake();
        }
    }
    NotifyComponents();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->WakeTree();
}

// Ends the lifecycle without freeing anything: children first, then this node's components,
// OnDisable before OnDestroy. A component that never woke gets no OnDestroy.
void Node::TearDown() {
    if (_tornDown) return;
    _tornDown = true;
    for (auto& ch : _children) ch->TearDown();
    for (auto& c : _components) {
        if (c->_enableNotified) {
            c->_enableNotified = false;
            c->OnDisable();
        }
        if (c->_awoken && !c->_destroyed) c->OnDestroy();
        c->_destroyed = true;
    }
}

void Node::DestroyNow() {
    // Runs while the node is still linked, so the hooks can reach its parent and scene.
    TearDown();
    std::unique_ptr<Node> self = Release();  // freed here; a detached root stays with its owner
}

void Node::DestroyComponentNow(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    if (c->_enableNotified) {
        c->_enableNotified = false;
        c->OnDisable();
    }
    if (c->_awoken && !c->_destroyed) c->OnDestroy();
    c->_destroyed = true;
    // Look again: OnDestroy may have changed the list.
    it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
    // A role bit cannot just be cleared, as another component may share it: with two graphics on a
    // node, removing one must leave kRoleGraphic set.
    RecountRoles();
}

void Node::NoteRoles(Component* c) {
    c->_roles = c->Roles();
    _roles |= c->_roles;
}

void Node::RecountRoles() {
    _roles = kRoleNone;
    for (auto& c : _components) _roles |= c->_roles;
}

// A node in a world's scene goes to the world's queue; without a world it is torn down during this
// call, and freed too if it has a parent.
void Node::Destroy(Node* node) {
    if (!node || node->_tornDown) return;
    Scene* sc = node->scene();
    if (sc && sc->world())
        sc->world()->QueueDestroy(node);
    else
        node->DestroyNow();
}

void Node::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    Node* n = component->_node;
    if (!n) return;
    Scene* sc = n->scene();
    if (sc && sc->world())
        sc->world()->QueueDestroy(component);
    else
        n->DestroyComponentNow(component);
}

// ---------------------------------------------------------------- copies

std::unique_ptr<Node> Node::CloneTree(const Node& src, NodeMap& map) {
    auto n = std::make_unique<Node>(src._name);
    map[&src] = n.get();
    RectTransform& r = n->_rect;
    const RectTransform& s = src._rect;
    r._anchorMin = s._anchorMin;
    r._anchorMax = s._anchorMax;
    r._pivot = s._pivot;
    r._anchoredPosition = s._anchoredPosition;
    r._sizeDelta = s._sizeDelta;
    r._localScale = s._localScale;
    r._rotation = s._rotation;
    n->_activeSelf = src._activeSelf;
    // Copies start inactive, whatever the source's state, so that a later RefreshActive sees the
    // change and passes it down.
    n->_activeInHierarchy = false;
    n->_fillsScreen = src._fillsScreen;
    for (auto& c : src._components) {
        if (c->_destroyed) continue;
        auto copy = c->Clone();
        copy->_node = n.get();
        n->NoteRoles(copy.get());
        n->_components.push_back(std::move(copy));
    }
    for (auto& ch : src._children) {
        auto childCopy = CloneTree(*ch, map);
        childCopy->_parent = n.get();
        n->_children.push_back(std::move(childCopy));
    }
    return n;
}

// A separate pass after CloneTree, because a component may refer to a node copied later than
// itself; only the finished map holds every copy.
static void RemapTree(Node* n, const NodeMap& map) {
    for (auto& c : n->components()) c->RemapReferences(map);
    for (auto& ch : n->children()) RemapTree(ch.get(), map);
}

std::unique_ptr<Node> Node::InstantiateDetached(const Node& source) {
    NodeMap map;
    auto clone = CloneTree(source, map);
    RemapTree(clone.get(), map);
    clone->_activeInHierarchy = !clone->_activeSelf;  // forces a refresh below
    // No component is awake yet, so this settles only the active flags; OnEnable follows from
    // WakeTree, after Awake.
    clone->RefreshActive(true);
    clone->WakeTree();
    return clone;
}

Node* Node::Instantiate(const Node& source, Node* parent) {
    if (!parent) throw std::logic_error("Node::Instantiate: no parent for a copy of " + source.GetPath());
    NodeMap map;
    auto clone = CloneTree(source, map);
    RemapTree(clone.get(), map);
    clone->_inert = true;  // no lifecycle until the whole copy is in place
    Node* raw = parent->AddChild(std::move(clone));
    raw->_inert = false;
    // Under an inert parent the copy stays asleep until that parent's tree is woken.
    if (!raw->IsInert()) raw->WakeTree();
    return raw;
}

// ---------------------------------------------------------------- layout

void Node::MarkLayoutDirty() {
    if (_layoutDirty) return;  // a dirty node's subtree is already dirty
    _layoutDirty = true;
    for (auto& ch : _children) ch->MarkLayoutDirty();
}

void Node::SetFillsScreen(bool fills) {
    if (_fillsScreen == fills) return;
    _fillsScreen = fills;
    _layoutDirty = false;
    MarkLayoutDirty();
}

// A tree in no scene is measured against the current world, and without a world against the
// reference size, so detached trees can be laid out too.
static Vec2 ScreenUnitsFor(const Node* n) {
    Scene* sc = n->scene();
    World* w = sc ? sc->world() : World::Current();
    return w ? w->screenUnits() : Vec2{World::kReferenceWidth, World::kReferenceHeight};
}

Rect Node::ParentRect() {
    if (_parent) return _parent->LocalRect();
    Vec2 s = ScreenUnitsFor(this);
    return {0, 0, s.x, s.y};
}

void Node::UpdateLayout() {
    if (!_layoutDirty) return;
    const RectTransform& r = _rect;
    if (_fillsScreen) {
        Vec2 s = ScreenUnitsFor(this);
        // The pivot is the origin of local space. The rect's minimum corner and the translation
        // cancel out, so the node covers the screen from (0, 0) whatever its parent, anchors,
        // rotation or scale.
        _localRect = {-r._pivot.x * s.x, -r._pivot.y * s.y, s.x, s.y};
        _world = _local = Matrix::Translate(r._pivot.Scale(s));
    } else {
        Rect p = ParentRect();
        Vec2 aMin = p.Min() + r._anchorMin.Scale(p.Size());
        Vec2 aMax = p.Min() + r._anchorMax.Scale(p.Size());
        // Example: the parent's rect is (-400, -300, 800, 600), the anchors are (0, 0) and (1, 0),
        // the pivot (0.5, 0.5), the delta (-100, 50) and the anchored position (0, 25). The size
        // is then (700, 50), the position (0, -275) and the local rect (-350, -25, 700, 50).
        Vec2 size = aMax - aMin + r._sizeDelta;
        Vec2 pos = aMin + (aMax - aMin).Scale(r._pivot) + r._anchoredPosition;
        _localRect = {-r._pivot.x * size.x, -r._pivot.y * size.y, size.x, size.y};
        _local = Matrix::TRS(pos, r._rotation, r._localScale);
        // Asking the parent for its matrix brings dirty ancestors up to date first.
        _world = _parent ? _parent->WorldMatrix() * _local : _local;
    }
    _layoutDirty = false;
}

const Matrix& Node::WorldMatrix() {
    UpdateLayout();
    return _world;
}

const Matrix& Node::LocalMatrix() {
    UpdateLayout();
    return _local;
}

Rect Node::LocalRect() {
    UpdateLayout();
    return _localRect;
}

void Node::GetWorldCorners(Vec2 out[4]) {
    Rect lr = LocalRect();
    // Read directly, which is right only because LocalRect has just updated the layout.
    const Matrix& m = _world;
    out[0] = m.Apply({lr.x, lr.y});
    out[1] = m.Apply({lr.x, lr.y + lr.h});
    out[2] = m.Apply({lr.x + lr.w, lr.y + lr.h});
    out[3] = m.Apply({lr.x + lr.w, lr.y});
}

// The upright box around the four corners, so a rotated node gives a box larger than itself: a 100
// by 100 square turned by 45 degrees gives about 141 by 141.
Rect Node::WorldRect() {
    Vec2 c[4];
    GetWorldCorners(c);
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    return Rect::FromMinMax(mn, mx);
}

Vec2 Node::WorldPosition() {
    return WorldMatrix().Apply({0, 0});
}

// With a zero scale on the way up the matrix has no inverse; Matrix::Inverse then returns zeros
// and each point maps to (0, 0).
Vec2 Node::WorldToLocal(Vec2 world) {
    return WorldMatrix().Inverse().Apply(world);
}
Vec2 Node::LocalToWorld(Vec2 local) {
    return WorldMatrix().Apply(local);
}

void Node::SetWorldPosition(Vec2 p) {
    if (_fillsScreen) return;
    Vec2 target = _parent ? _parent->WorldToLocal(p) : p;
    Vec2 cur = _parent ? _parent->WorldToLocal(WorldPosition()) : WorldPosition();
    // The anchored position is a plain term of the node's position in its parent's space, so
    // adding the difference measured there is enough. Under a parent scaled by 2, a move of 10
    // world units adds 5.
    _rect.SetAnchoredPosition(_rect._anchoredPosition + (target - cur));
}

}  // namespace engine
