// The idle signal's count, reset by every board change.
#include "gameplay/input/NoTouchHandler.h"

#include "board/MapBase.h"
#include "engine/platform/Time.h"

// Adds up frame time while armed and runs the stored action when the count reaches the period.
// StartTimer hooks the board's change listener, which zeroes the count; StopTimer unhooks it, so
// an attached board must still exist at either call.
NoTouchHandler::~NoTouchHandler() {
    if (s_instance == this) s_instance = nullptr;
}

void NoTouchHandler::Awake() {
    if (!s_instance) s_instance = this;
}

void NoTouchHandler::OnDestroy() {
    StopTimer();
    if (s_instance == this) s_instance = nullptr;
}

void NoTouchHandler::StartTimer(float timer, MapBase* map, std::function<void()> onNoTouch) {
    StopTimer();
    _timer = timer;
    _onNoTouch = std::move(onNoTouch);
    _map = map;
    if (_map) _map->AddMapChangeListener(Callback<>(this, &NoTouchHandler::OnMapChanged));
    _timerFactor = 0.0f;
    IsEffecting = true;
}

void NoTouchHandler::StopTimer() {
    if (_map) _map->RemoveMapChangeListener(Callback<>(this, &NoTouchHandler::OnMapChanged));
    _map = nullptr;
    _onNoTouch = nullptr;
    _timerFactor = 0.0f;
    IsEffecting = false;
}

void NoTouchHandler::Update() {
    if (!IsEffecting) return;
    _timerFactor += engine::Time::deltaTime();
    if (_timerFactor >= _timer) {
        // Zeroed before the action, with the overshoot dropped: for a period of 5, a count of 5.02
        // restarts at 0, not 0.02.
        _timerFactor = 0.0f;
        if (_onNoTouch) {
            auto action = _onNoTouch;  // the action may stop or restart the timer
            action();
        }
    }
}
