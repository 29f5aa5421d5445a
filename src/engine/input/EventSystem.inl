// Template helpers of the EventSystem: delivery of an event to handler components.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

template <class T, class Fn>
bool Execute(Node* node, Fn&& fn) {
    if (!node || !node->activeInHierarchy()) return false;
    std::vector<T*> targets;
    for (auto& c : node->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsActiveAndEnabled()) targets.push_back(t);
    for (T* t : targets) fn(*t);
    return !targets.empty();
}

template <class T>
Node* FindHandler(Node* start) {
    for (Node* n = start; n; n = n->parent()) {
        if (!n->activeInHierarchy()) continue;
        for (auto& c : n->components())
            if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) return n;
    }
    return nullptr;
}

template <class T, class Fn>
Node* ExecuteHierarchy(Node* start, Fn&& fn) {
    Node* n = FindHandler<T>(start);
    if (n) Execute<T>(n, std::forward<Fn>(fn));
    return n;
}

}  // namespace engine
