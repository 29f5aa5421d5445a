// The engine clock: game time and frame time of the current frame, in seconds. The host backend advances it
// once per frame (the headless backend by exactly 1/60 s); everything else only reads it.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    static float time() { return s_time; }            // game time at the start of this frame
    static float deltaTime() { return s_deltaTime; }  // length of the last frame
    static uint64_t frameCount() { return s_frameCount; }

    // Called by the frame loop before the frame's updates.
    static void BeginFrame(float deltaTime) {
        s_deltaTime = deltaTime;
        s_time += deltaTime;
        ++s_frameCount;
    }
    // Tests set the clock directly.
    static void SetTime(float t) { s_time = t; }
    static void Reset() {
        s_time = 0.0f;
        s_deltaTime = 0.0f;
        s_frameCount = 0;
    }

  private:
    static inline float s_time = 0.0f;
    static inline float s_deltaTime = 0.0f;
    static inline uint64_t s_frameCount = 0;
};

}  // namespace engine
