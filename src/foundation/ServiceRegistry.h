// The state of one game run: typed slots filled on first use and emptied in reverse order when the registry
// goes. One registry is current at a time; the managers (Singleton<T>), the scene managers, the components
// that remember their one instance and the process hooks all live in it, so nothing of one run leaks into
// the next. The game context of the application (and of every test) owns the current one.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// Thrown when a manager, hook or scene manager is used while no game context exists.
class NoGameContext : public std::logic_error {
  public:
    explicit NoGameContext(const std::string& what);
};

class ServiceRegistry {
  public:
    // Becomes the current registry; the one current before it is current again when this one goes.
    ServiceRegistry();
    // Destroys every object it holds, the last created first.
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Null when no game context exists.
    static ServiceRegistry* Current() { return s_current; }
    // The current registry, or NoGameContext naming `user`.
    static ServiceRegistry& Require(const std::string& user);

    // A new slot number, one per manager type or hook, handed out once for the whole program.
    static size_t NewSlot();

    // The object in `slot`, null when it is empty.
    void* Find(size_t slot) const { return slot < _bySlot.size() ? _bySlot[slot] : nullptr; }
    // Puts an owned object into an empty slot; `destroy` deletes it when the slot is emptied.
    void Adopt(size_t slot, void* object, void (*destroy)(void*));
    // Empties one slot now (its object is destroyed); nothing happens when it is empty.
    void Release(size_t slot);
    // Runs when the registry goes, in reverse order with the destruction of its objects.
    void OnClose(std::function<void()> action);

    size_t Size() const { return _entries.size(); }
    // The registry that was current when this one was built (a run started inside another: a restart in a
    // test); null for the outermost.
    ServiceRegistry* Parent() const { return _previous; }

    // The unqualified class name for messages and scene object names.
    static std::string TypeName(const std::type_info& type);

  private:
    struct Entry {
        size_t slot = 0;  // 0: a close action
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
        std::function<void()> action;
    };
    std::vector<Entry> _entries;  // in creation order
    std::vector<void*> _bySlot;
    ServiceRegistry* _previous = nullptr;

    static inline ServiceRegistry* s_current = nullptr;
};

// A value that belongs to the current game run: a hook, the one instance a component remembers, a setting
// of the run. A run started inside another (a restart in a test) reads the outer run's value until it
// writes its own; otherwise a run starts from the initial value, and so does reading with no run. Writing
// needs a current run. The slot itself is a plain static object of the class that declares it.
template <class V>
class ContextSlot {
  public:
    constexpr ContextSlot() = default;
    explicit ContextSlot(V initial) : _initial(std::move(initial)) {}
    ContextSlot(const ContextSlot&) = delete;
    ContextSlot& operator=(const ContextSlot&) = delete;

    const V& get() const {
        for (ServiceRegistry* r = ServiceRegistry::Current(); r; r = r->Parent())
            if (void* p = r->Find(slot())) return *static_cast<V*>(p);
        return _initial;
    }
    // The value to write, created in the current run when it is not there yet.
    V& ref() {
        ServiceRegistry& r = ServiceRegistry::Require(ServiceRegistry::TypeName(typeid(V)));
        if (void* p = r.Find(slot())) return *static_cast<V*>(p);
        V* created = new V(_initial);
        r.Adopt(slot(), created, [](void* p) { delete static_cast<V*>(p); });
        return *created;
    }

    ContextSlot& operator=(V value) {
        // Clearing an absent value needs no run (a component going after its run has gone).
        if (!ServiceRegistry::Current() && IsEmpty(value) && IsEmpty(_initial)) return *this;
        ref() = std::move(value);
        return *this;
    }
    operator const V&() const { return get(); }
    explicit operator bool() const requires(!std::is_same_v<V, bool>) { return static_cast<bool>(get()); }
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        return get()(std::forward<A>(args)...);
    }
    template <class I>
    decltype(auto) operator[](I index) const {
        return get()[index];
    }
    V operator->() const requires std::is_pointer_v<V> { return get(); }

  private:
    static bool IsEmpty(const V& value) {
        if constexpr (std::is_constructible_v<bool, const V&> && !std::is_arithmetic_v<V> &&
                      !std::is_enum_v<V>)
            return !static_cast<bool>(value);
        else
            return false;
    }
    size_t slot() const {
        if (!_slot) _slot = ServiceRegistry::NewSlot();
        return _slot;
    }
    mutable size_t _slot = 0;
    V _initial{};
};

// State of the current run that belongs to no class instance (a generator behind free functions): made with
// `new T()` on first use in each run and destroyed with it. Needs a current run.
template <class T>
T& RunLocal() {
    static const size_t slot = ServiceRegistry::NewSlot();
    ServiceRegistry& r = ServiceRegistry::Require(ServiceRegistry::TypeName(typeid(T)));
    if (void* p = r.Find(slot)) return *static_cast<T*>(p);
    T* created = new T();
    r.Adopt(slot, created, [](void* p) { delete static_cast<T*>(p); });
    return *created;
}
