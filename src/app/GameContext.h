// One run of the game: the managers, scene managers, component instances and hooks of the run live in its
// service registry, which it makes current when built and destroys when it goes. Start-up builds one and
// shutdown destroys it; every test gets its own, so nothing of one run is seen by the next.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/ServiceRegistry.h"

namespace engine {
class Audio;
class PrefsStore;
}  // namespace engine

class GameContext {
  public:
    // A fresh run, current from now on: an empty registry, scheduler, message center and tween list, and
    // the engine clock at zero. The preference store, audio output and resource folder of the run before
    // stay in use until the run sets its own.
    GameContext();
    // Destroys every manager and instance of the run (the sound managers with them, before the audio output
    // goes), runs its close actions first and puts back the store, output and resource folder it replaced.
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The innermost living context; null when there is none.
    static GameContext* Current() { return s_current; }
    // The current context, or NoGameContext naming `user`.
    static GameContext& Require(const char* user);

    ServiceRegistry& services() { return *_services; }

    // The run's preference store; the one in use before comes back after the run, the run's own is
    // flushed first.
    void UsePrefs(std::unique_ptr<engine::PrefsStore> store);
    // The run's audio output, removed after every manager of the run has gone.
    void UseAudio(std::unique_ptr<engine::Audio> audio);
    // Runs when the run ends, before its managers go (last added first).
    void OnClose(std::function<void()> action);

  private:
    // The store and the output it replaced; put back after the registry has gone.
    struct EngineSlots;
    std::unique_ptr<EngineSlots> _engine;
    std::unique_ptr<ServiceRegistry> _services;
    std::vector<std::function<void()>> _onClose;
    GameContext* _previous = nullptr;

    static inline GameContext* s_current = nullptr;
};
