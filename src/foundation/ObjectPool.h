// Object pools for the objects made on every move: ObjectPool keeps spare objects of any type behind one
// re-entrant lock, PooledList borrows a temporary std::vector from it, StackPool is a main-thread pool with
// get and release actions. A returned object keeps its memory and comes back as it was left.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/MDebug.h"

namespace Extend::Pool {

// Type-keyed pool of plain objects. An object handed out by Spawn belongs to whoever holds it until it is
// given back with Recycle; the pool owns (and Clear or process exit deletes) only its spares.
// Every operation takes one recursive lock, so a recycle action may itself spawn or recycle.
class ObjectPool {
  public:
    template <class T>
    static T* Spawn() {
        std::lock_guard lock(Mutex());
        auto& slot = SlotOf<T>();
        if (!slot.spares.empty()) {
            T* obj = slot.spares.back();
            slot.spares.pop_back();
            slot.kept.erase(obj);
            return obj;
        }
        return new T();
    }

    // Runs the type's recycle action (when set), then keeps the object as a spare. An object that is
    // already a spare is refused with an error: kept twice, it would be handed out to two owners.
    template <class T>
    static void Recycle(T* obj) {
        if (!obj) {
            MDebug::LogError("ObjectPool.Recycle: null object");
            return;
        }
        std::lock_guard lock(Mutex());
        auto& slot = SlotOf<T>();
        if (!slot.kept.insert(obj).second) {
            ++DoubleRecycles();
            MDebug::LogError("ObjectPool.Recycle: object handed back twice, refused");
            return;
        }
        if (slot.action) slot.action(*obj);
        slot.spares.push_back(obj);
    }

    // Whether obj is a spare now, so nobody may hold it (for checks of a board's cells).
    template <class T>
    static bool IsSpare(const T* obj) {
        std::lock_guard lock(Mutex());
        return SlotOf<T>().kept.count(const_cast<T*>(obj)) != 0;
    }

    // Hand-backs refused since the process started because the object was already a spare.
    static std::size_t DoubleRecycleCount() {
        std::lock_guard lock(Mutex());
        return DoubleRecycles();
    }

    template <class T>
    static void SetRecycleAction(std::function<void(T&)> action) {
        std::lock_guard lock(Mutex());
        SlotOf<T>().action = std::move(action);
    }

    // Deletes every spare of every type; recycle actions stay set.
    static void Clear();

    // Spares currently kept for T (for tests and diagnostics).
    template <class T>
    static std::size_t SpareCount() {
        std::lock_guard lock(Mutex());
        return SlotOf<T>().spares.size();
    }

  private:
    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void DeleteSpares() = 0;
    };

    template <class T>
    struct Slot final : SlotBase {
        std::vector<T*> spares;
        std::unordered_set<T*> kept;  // the same objects, for the double hand-back check
        std::function<void(T&)> action;
        Slot() { Register(this); }
        ~Slot() override {
            Unregister(this);
            DeleteSpares();
        }
        // Swapped out first: a destructor may recycle objects of this very type.
        void DeleteSpares() override {
            std::vector<T*> doomed;
            doomed.swap(spares);
            kept.clear();
            for (T* obj : doomed) delete obj;
        }
    };

    // One slot per type, reached without a map lookup; slots register themselves so Clear finds them.
    template <class T>
    static Slot<T>& SlotOf() {
        static Slot<T> slot;
        return slot;
    }

    static std::recursive_mutex& Mutex();
    static std::size_t& DoubleRecycles();
    static void Register(SlotBase* slot);
    static void Unregister(SlotBase* slot);
};

// Borrows a std::vector<T> from ObjectPool for one scope and gives it back cleared (capacity kept).
template <class T>
class PooledList {
  public:
    PooledList() : _list(ObjectPool::Spawn<std::vector<T>>()) {}
    ~PooledList() { Return(); }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    PooledList(PooledList&& other) noexcept : _list(std::exchange(other._list, nullptr)) {}
    PooledList& operator=(PooledList&& other) noexcept {
        if (this != &other) {
            Return();
            _list = std::exchange(other._list, nullptr);
        }
        return *this;
    }

    std::vector<T>& operator*() { return *_list; }
    std::vector<T>* operator->() { return _list; }
    std::vector<T>& Get() { return *_list; }

  private:
    void Return() {
        if (!_list) return;
        _list->clear();
        ObjectPool::Recycle(_list);
        _list = nullptr;
    }
    std::vector<T>* _list;
};

// Main-thread pool of T with optional get and release actions. Objects given out by Get belong to the
// caller until released; the pool deletes its spares when it goes away.
template <class T>
class StackPool {
  public:
    using Action = std::function<void(T&)>;

    explicit StackPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    StackPool(const StackPool&) = delete;
    StackPool& operator=(const StackPool&) = delete;

    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            element = new T();
            ++countAll;
        } else {
            element = m_Stack.back().release();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    void Release(T* element) {
        if (!element) {
            MDebug::LogError("StackPool.Release: null object");
            return;
        }
        // Only the latest return is checked: cheap, and it catches the common double release.
        if (!m_Stack.empty() && m_Stack.back().get() == element) {
            MDebug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.emplace_back(element);
    }

    int countAll = 0;
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll - countInactive(); }

  private:
    std::vector<std::unique_ptr<T>> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace Extend::Pool
