// Scene tree node: a name, a parent, ordered children, an active flag, a RectTransform and components.
// Layout is cached: changing a rect marks the node and its subtree dirty, the world matrix is rebuilt on use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Node;
class Scene;

// The layout rectangle of a node, in the parent's rectangle. Units are reference pixels, y points up.
class RectTransform {
  public:
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    Vec2 localScale() const { return _localScale; }
    float rotation() const { return _rotation; }  // degrees about z, counter-clockwise

    void SetAnchorMin(Vec2 v) { Set(_anchorMin, v); }
    void SetAnchorMax(Vec2 v) { Set(_anchorMax, v); }
    void SetAnchors(Vec2 mn, Vec2 mx) {
        Set(_anchorMin, mn);
        Set(_anchorMax, mx);
    }
    void SetPivot(Vec2 v) { Set(_pivot, v); }
    void SetAnchoredPosition(Vec2 v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(Vec2 v) { Set(_sizeDelta, v); }
    void SetLocalScale(Vec2 v) { Set(_localScale, v); }
    void SetLocalScale(float s) { Set(_localScale, Vec2{s, s}); }
    void SetRotation(float degrees);
    // Fill the parent: anchors 0..1, no offsets.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        SetSizeDelta({0, 0});
        SetAnchoredPosition({0, 0});
    }
    // Sets sizeDelta so the rect has this size in the current parent rect.
    void SetSize(Vec2 size);

    // Size and rectangle in the node's own space (the pivot is the origin).
    Vec2 size() const;
    Rect rect() const;

  private:
    friend class Node;
    void Set(Vec2& field, Vec2 v);
    Node* _node = nullptr;
    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0}, _sizeDelta{100, 100}, _localScale{1, 1};
    float _rotation = 0.0f;
};

class Node {
  public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- hierarchy
    Node* parent() const { return _parent; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node* GetChild(int index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    Node* CreateChild(std::string name);
    // Takes ownership; index -1 appends.
    Node* AddChild(std::unique_ptr<Node> child, int index = -1);
    // Moves this node under newParent (nullptr: to the roots of its scene). Keeps its world position when
    // asked.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
    Node* Root();
    Scene* scene() const;
    // "/Root/Child/Leaf": for messages and logs.
    std::string GetPath() const;
    // Relative path "BG/Close" ("" is this node, ".." the parent); nullptr when absent.
    Node* Find(std::string_view path);

    // --- activation
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- layout
    RectTransform& rect() { return _rect; }
    const RectTransform& rect() const { return _rect; }
    const Matrix& WorldMatrix();
    // The node's place in its parent's space (the world matrix is the parent's times this one).
    const Matrix& LocalMatrix();
    // The node's rectangle in its own space and in world space (axis-aligned bounds of the corners).
    Rect LocalRect();
    Rect WorldRect();
    void GetWorldCorners(Vec2 out[4]);  // bottom-left, top-left, top-right, bottom-right
    Vec2 WorldPosition();               // the pivot in world space
    void SetWorldPosition(Vec2 p);
    Vec2 WorldToLocal(Vec2 world);
    Vec2 LocalToWorld(Vec2 local);
    // The parent rectangle this node is laid out in (screen rect for roots), in the parent's own space.
    Rect ParentRect();
    // Canvas roots ignore their own rect and cover the screen.
    void SetFillsScreen(bool fills);
    bool fillsScreen() const { return _fillsScreen; }

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {  // this node first, then its ancestors
        for (const Node* n = this; n; n = n->_parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (auto& ch : _children) ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Whether some component here may have the role (a component removed later may still count until the
    // list is tidied); a pass that needs the component then looks it up.
    bool HasRole(ComponentRole role) const { return (_roles & role) != 0; }
    template <class T>
    T* GetComponentWithRole(ComponentRole role) const {
        return HasRole(role) ? GetComponent<T>() : nullptr;
    }
    // Removes a component: at the end of the frame inside a world, at once otherwise.
    static void Destroy(Component* component);

    // Destroys a node and its subtree: at the end of the frame inside a world, at once otherwise.
    static void Destroy(Node* node);
    bool IsDestroyQueued() const { return _destroyQueued; }

    // Deep copy of a tree with its components (each Cloned, references re-pointed), placed under parent
    // (nullptr: a detached tree owned by the caller through the returned node's root ownership rules).
    static Node* Instantiate(const Node& source, Node* parent);
    static std::unique_ptr<Node> InstantiateDetached(const Node& source);

    // An inert tree (a loaded template) keeps its components asleep: no Awake, no OnEnable.
    void SetInert(bool inert);
    bool IsInert() const;

    // Expires when the node is deleted; tweens and queues hold it to tell a node is gone.
    std::weak_ptr<void> LifeToken() const { return _life; }

  private:
    friend class Scene;
    friend class World;
    friend class RectTransform;
    friend class Component;
    void MarkLayoutDirty();
    void UpdateLayout();
    void RefreshActive(bool parentActive);
    void NotifyComponents();
    void WakeTree();
    void TearDown();
    void DestroyNow();
    void DestroyComponentNow(Component* c);
    std::unique_ptr<Node> Release();
    static std::unique_ptr<Node> CloneTree(const Node& src, NodeMap& map);

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // set on scene roots only
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    unsigned char _roles = kRoleNone;  // the roles of _components, or'ed
    void NoteRoles(Component* c);
    void RecountRoles();
    RectTransform _rect;
    Matrix _world, _local;
    Rect _localRect;
    bool _layoutDirty = true;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _fillsScreen = false;
    bool _inert = false;
    bool _tornDown = false;
    bool _destroyQueued = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace engine
