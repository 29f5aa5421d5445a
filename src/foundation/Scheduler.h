// Deferred and repeating callbacks on the main thread, driven by one Update() per frame: frame-counted
// entries, time entries on the engine's game clock, and per-frame updators. Due entries run from the last
// added to the first; entries added while Update runs wait for the next frame. AddFrame and AddTimer may be
// called from any thread (that is how worker threads hand work to the main thread); everything else is for
// the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Callback.h"

using OnScheduler = Callback<>;

class Scheduler {
  public:
    static Scheduler& Instance();

    void Update();

    void AddFrame(uint32_t frame, bool loop, OnScheduler callback);
    void RemoveFrame(const OnScheduler& callback);
    void AddTimer(float time, bool loop, OnScheduler callback);
    bool IsAddTimer(float time, bool loop, const OnScheduler& callback);
    void RemoveTimer(const OnScheduler& callback);
    void AddUpdator(OnScheduler callback);
    void RemoveUpdator(const OnScheduler& callback);

    // Forgets every entry and restarts the counters (tests, and a full restart of the game).
    void Clear();

    uint32_t CurrentFrame() const;
    size_t FrameEntryCount() const;
    size_t TimerEntryCount() const;

  private:
    struct FrameScheduler {
        uint32_t ID = 0;
        uint32_t Frame = 0;
        uint32_t RealFrame = 0;
        bool IsLoop = false;
        OnScheduler Callback;
        uint32_t visitedFrame = 0;  // the frame whose walk last visited this entry
    };
    struct TimeScheduler {
        uint32_t ID = 0;
        float RealTime = 0;
        float Time = 0;
        bool IsLoop = false;
        OnScheduler Callback;
        uint32_t visitedFrame = 0;
    };

    template <class Entry, class IsDue, class Advance>
    void Walk(std::vector<std::shared_ptr<Entry>>& list, IsDue isDue, Advance advance);

    mutable std::mutex _lock;  // guards the lists and counters; never held while a callback runs
    std::vector<std::shared_ptr<FrameScheduler>> _frameDelegates;
    std::vector<std::shared_ptr<TimeScheduler>> _timeSchedulers;
    std::vector<OnScheduler> _updateScheduler;
    uint32_t _curFrame = 0;
    uint32_t _curAllotID = 0;
};
