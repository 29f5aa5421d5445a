// Helpers for tests that talk HTTP to a LocalHttpServer: keep loopback traffic away from any proxy set in
// the environment, and pump Http::Poll (with an optional per-frame step) until a condition holds.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/platform/Http.h"

inline void KeepLoopbackOffProxies() {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
}

// Polls (and runs `frame` after each poll) until `done` holds or `limitSeconds` pass; returns `done()`. The
// limit is for a broken run only: `done` ends the wait at once, and a loaded machine may be slow.
inline bool PumpUntil(const std::function<bool()>& done, double limitSeconds = 30.0,
                      const std::function<void()>& frame = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Http::Poll();
        if (frame) frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
