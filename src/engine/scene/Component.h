// Base class of everything that lives on a Node: lifecycle hooks (Awake, Start, Update, LateUpdate,
// OnEnable/OnDisable, OnDestroy) and Clone, which Instantiate uses to deep-copy a node tree.
#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class Node;

// Old node -> new node, filled while a tree is copied; components use it to re-point their references.
using NodeMap = std::unordered_map<const Node*, Node*>;

// What a component is to the passes that walk every node each frame (drawing, layers, alpha), known without
// a cast: a node remembers which roles its components have, so most nodes are passed over at once.
enum ComponentRole : unsigned char {
    kRoleNone = 0,
    kRoleGraphic = 1,
    kRoleCanvas = 2,
    kRoleCanvasGroup = 4,
    kRoleRectMask = 8,
    kRoleScrollRect = 16,
    kRoleCachedLayer = 32,
};

class Component {
  public:
    Component() = default;
    // A copy is a fresh, unattached component with the same settings.
    Component(const Component& other) : _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node* node() const { return _node; }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, attached, awake and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    // Deep copy of the settings; Instantiate calls it and then RemapReferences on the copy.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // References to nodes inside a copied tree are moved to the copies; others stay as they are.
    virtual void RemapReferences(const NodeMap& map) { (void)map; }

    // Lifecycle, called by the node and the world.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // The roles of this kind of component (see ComponentRole); read once when it joins a node.
    virtual unsigned char Roles() const { return kRoleNone; }
    unsigned char roles() const { return _roles; }

  protected:
    // Re-points a node reference after a copy (helper for RemapReferences).
    template <class T>
    static void Remap(T*& ref, const NodeMap& map) {
        if (!ref) return;
        auto it = map.find(ref);
        if (it != map.end()) ref = it->second;
    }

  private:
    friend class Node;
    friend class World;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
    bool _destroyQueued = false;
    unsigned char _roles = kRoleNone;
};

// Implements Clone by copy construction; derive as `class Image : public ComponentOf<Image, Graphic>`.
template <class T, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
