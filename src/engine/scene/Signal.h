// A list of listeners with removal by id: what buttons, toggles, scroll views and the input system raise.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Copies start with no listeners: a cloned button does not call its original's handlers.
template <class... Args>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    using Fn = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        _listeners.emplace_back(++_nextId, std::move(fn));
        return _nextId;
    }
    bool RemoveListener(int id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->first == id) {
                _listeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }
    // Listeners added or removed by a listener take effect from the next Invoke.
    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

  private:
    std::vector<std::pair<int, Fn>> _listeners;
    int _nextId = 0;
};

}  // namespace engine
