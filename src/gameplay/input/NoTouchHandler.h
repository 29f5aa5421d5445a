// The idle signal: runs an action after a board has gone unchanged for a period, and again after each
// further period; any board change restarts the count. The game screen uses it to offer a hint.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "foundation/ServiceRegistry.h"

class MapBase;

class NoTouchHandler : public engine::ComponentOf<NoTouchHandler> {
  public:
    static NoTouchHandler* Instance() { return s_instance; }

    NoTouchHandler() = default;
    NoTouchHandler(const NoTouchHandler& o) : ComponentOf(o) {}
    ~NoTouchHandler() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void StartTimer(float timer, MapBase* map, std::function<void()> onNoTouch);
    void StopTimer();

    bool IsEffecting = false;
    float Elapsed() const { return _timerFactor; }

  private:
    void OnMapChanged() { _timerFactor = 0.0f; }
    static inline ContextSlot<NoTouchHandler*> s_instance;
    std::function<void()> _onNoTouch;
    float _timerFactor = 0.0f;
    float _timer = 0.0f;
    MapBase* _map = nullptr;
};
