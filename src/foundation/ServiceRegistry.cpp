// The state of one game run, emptied in reverse creation order.
#include "foundation/ServiceRegistry.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

NoGameContext::NoGameContext(const std::string& what) : std::logic_error(what) {}

ServiceRegistry::ServiceRegistry() : _previous(s_current) {
    s_current = this;
}

ServiceRegistry::~ServiceRegistry() {
    // Objects may use others while they go, and may even create one again: the loop takes whatever is last.
    while (!_entries.empty()) {
        Entry e = std::move(_entries.back());
        _entries.pop_back();
        if (e.slot) {
            _bySlot[e.slot] = nullptr;
            e.destroy(e.object);
        } else if (e.action) {
            e.action();
        }
    }
    // Normally the innermost goes first; one that goes early leaves the chain without breaking it.
    if (s_current == this) {
        s_current = _previous;
        return;
    }
    for (ServiceRegistry* r = s_current; r; r = r->_previous)
        if (r->_previous == this) r->_previous = _previous;
}

ServiceRegistry& ServiceRegistry::Require(const std::string& user) {
    if (!s_current) throw NoGameContext(user + " used with no game context: build a GameContext first");
    return *s_current;
}

size_t ServiceRegistry::NewSlot() {
    static std::atomic<size_t> next{1};
    return next++;
}

void ServiceRegistry::Adopt(size_t slot, void* object, void (*destroy)(void*)) {
    if (slot >= _bySlot.size()) _bySlot.resize(slot + 1, nullptr);
    if (_bySlot[slot]) throw std::logic_error("ServiceRegistry: slot " + std::to_string(slot) + " is taken");
    _bySlot[slot] = object;
    _entries.push_back(Entry{slot, object, destroy, {}});
}

void ServiceRegistry::Release(size_t slot) {
    if (!Find(slot)) return;
    for (size_t i = _entries.size(); i-- > 0;) {
        if (_entries[i].slot != slot) continue;
        Entry e = std::move(_entries[i]);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        _bySlot[slot] = nullptr;
        e.destroy(e.object);
        return;
    }
}

void ServiceRegistry::OnClose(std::function<void()> action) {
    _entries.push_back(Entry{0, nullptr, nullptr, std::move(action)});
}

std::string ServiceRegistry::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
