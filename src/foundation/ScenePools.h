// Pools of scene copies: ComponentPool hands out copies of a template component (flying props, number
// effects, markers, Survival cells), SceneObjPool copies of a scene object parked in a shared inactive
// container ("/SceneObjPool/Container") between uses (board effects).
#pragma once

#include <functional>
#include <stack>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/MDebug.h"

template <class T>
class ComponentPool {
  public:
    using Action = std::function<void(T*)>;

    void CreateFromTemplete(T* temp, bool isExistObj, Action actionOnSpawn = {},
                            Action actionOnRecycle = {}) {
        CreateFromTemplete(temp, nullptr, isExistObj, std::move(actionOnSpawn), std::move(actionOnRecycle));
    }
    void CreateFromTemplete(T* temp, engine::Node* parent, bool isExistObj, Action actionOnSpawn = {},
                            Action actionOnRecycle = {}) {
        _templete = temp;
        _parent = parent;
        _actionOnSpawn = std::move(actionOnSpawn);
        _actionOnRecycle = std::move(actionOnRecycle);
        if (isExistObj && temp) {
            ++countAll;
            Recycle(temp);
        }
    }

    // A spare copy, or a new copy of the template under the parent (null without a template).
    T* Spawn() {
        T* element = nullptr;
        if (!_stack.empty()) {
            element = _stack.top();
            _stack.pop();
        } else {
            if (!_templete || !_templete->node()) {
                MDebug::LogError("ComponentPool.Spawn: no template");
                return nullptr;
            }
            engine::Node* parent = _parent ? _parent : _templete->node()->parent();
            if (!parent) {
                MDebug::LogError("ComponentPool.Spawn: the template has no parent to copy under");
                return nullptr;
            }
            engine::Node* copy = engine::Node::Instantiate(*_templete->node(), parent);
            element = copy->GetComponent<T>();
            ++countAll;
        }
        if (_actionOnSpawn) _actionOnSpawn(element);
        return element;
    }

    void Recycle(T* element) {
        if (!_stack.empty() && _stack.top() == element) {
            MDebug::LogError("Internal error. The element has already recycle.");
            return;
        }
        if (_actionOnRecycle) _actionOnRecycle(element);
        _stack.push(element);
    }

    // Forgets the spares without destroying them.
    void Clear() { _stack = {}; }

    int countAll = 0;
    int countInactive() const { return static_cast<int>(_stack.size()); }
    int countActive() const { return countAll - countInactive(); }

  private:
    std::stack<T*> _stack;
    Action _actionOnSpawn, _actionOnRecycle;
    T* _templete = nullptr;
    engine::Node* _parent = nullptr;
};

class SceneObjPool {
  public:
    // "/SceneObjPool/Container": found or created on first use, inactive, kept across scene changes.
    static engine::Node* PoolContainer();

    void CreateFromTemplete(engine::Node* temp, int maxCount, bool isExistObj, bool alwaysKeepTemplete);
    void CreateFromResourceObj(const engine::Node* temp, int maxCount);
    // A spare object (or a fresh copy when allowed), detached to the scene roots.
    engine::Node* Spawn(bool createIfEmpty = true);
    bool Recycle(engine::Node* obj);
    void CleanPool();

    int MaxCount() const { return mMaxCount; }
    int SpawnedCount() const { return mSpawnedCount; }
    int SpareCount() const { return static_cast<int>(mPool.size()); }

  private:
    engine::Node* MakeCopy();
    struct Spare {
        engine::Node* node;
        std::weak_ptr<void> life;
    };
    std::vector<Spare> mPool;
    int mMaxCount = 0;
    int mSpawnedCount = 0;
    engine::Node* mTemplete = nullptr;
    std::weak_ptr<void> mTempleteLife;
};
