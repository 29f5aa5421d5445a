// Scheduler: the walk over due entries and the thread-safe additions.
#include "foundation/Scheduler.h"

#include <algorithm>

#include "engine/platform/Time.h"

Scheduler& Scheduler::Instance() {
    static Scheduler* instance = new Scheduler();  // lives for the whole process, also during exit
    return *instance;
}

void Scheduler::AddFrame(uint32_t frame, bool loop, OnScheduler callback) {
    auto entry = std::make_shared<FrameScheduler>();
    entry->Frame = frame;
    entry->IsLoop = loop;
    entry->Callback = std::move(callback);
    std::lock_guard lock(_lock);
    entry->ID = ++_curAllotID;
    entry->RealFrame = _curFrame + frame;
    entry->visitedFrame = _curFrame;
    _frameDelegates.push_back(std::move(entry));
}

void Scheduler::RemoveFrame(const OnScheduler& callback) {
    std::lock_guard lock(_lock);
    for (auto it = _frameDelegates.begin(); it != _frameDelegates.end(); ++it) {
        if ((*it)->Callback == callback) {
            _frameDelegates.erase(it);
            return;
        }
    }
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) {
    std::lock_guard lock(_lock);
    return std::any_of(_timeSchedulers.begin(), _timeSchedulers.end(), [&](const auto& e) {
        return e->Callback == callback && e->Time == time && e->IsLoop == loop;
    });
}

void Scheduler::AddTimer(float time, bool loop, OnScheduler callback) {
    const float now = engine::Time::time();
    std::lock_guard lock(_lock);
    for (const auto& e : _timeSchedulers)
        if (e->Callback == callback && e->Time == time && e->IsLoop == loop) return;
    auto entry = std::make_shared<TimeScheduler>();
    entry->ID = ++_curAllotID;
    entry->Time = time;
    entry->RealTime = now + time;
    entry->IsLoop = loop;
    entry->Callback = std::move(callback);
    entry->visitedFrame = _curFrame;
    _timeSchedulers.push_back(std::move(entry));
}

void Scheduler::RemoveTimer(const OnScheduler& callback) {
    if (callback.IsEmpty()) return;
    std::lock_guard lock(_lock);
    for (auto it = _timeSchedulers.begin(); it != _timeSchedulers.end(); ++it) {
        if ((*it)->Callback == callback) {
            _timeSchedulers.erase(it);
            return;
        }
    }
}

void Scheduler::AddUpdator(OnScheduler callback) {
    std::lock_guard lock(_lock);
    _updateScheduler.push_back(std::move(callback));
}

void Scheduler::RemoveUpdator(const OnScheduler& callback) {
    std::lock_guard lock(_lock);
    auto it = std::find(_updateScheduler.begin(), _updateScheduler.end(), callback);
    if (it != _updateScheduler.end()) _updateScheduler.erase(it);
}

void Scheduler::Clear() {
    std::lock_guard lock(_lock);
    _frameDelegates.clear();
    _timeSchedulers.clear();
    _updateScheduler.clear();
    _curFrame = 0;
    _curAllotID = 0;
}

uint32_t Scheduler::CurrentFrame() const {
    std::lock_guard lock(_lock);
    return _curFrame;
}
size_t Scheduler::FrameEntryCount() const {
    std::lock_guard lock(_lock);
    return _frameDelegates.size();
}
size_t Scheduler::TimerEntryCount() const {
    std::lock_guard lock(_lock);
    return _timeSchedulers.size();
}

// Walks from the last position down to 0. An entry that a callback moved (removals before it shift it down)
// is still visited at most once per frame: each entry carries the frame of its last visit. After a callback
// the entry object itself is looked up again, so an entry that removed itself is not removed twice.
// Entries added during the walk carry this frame as their visit mark, so they wait for the next frame.
template <class Entry, class IsDue, class Advance>
void Scheduler::Walk(std::vector<std::shared_ptr<Entry>>& list, IsDue isDue, Advance advance) {
    std::unique_lock lock(_lock);
    const uint32_t frame = _curFrame;
    for (size_t pos = list.size(); pos-- > 0;) {
        if (pos >= list.size()) {
            pos = list.size();
            continue;
        }
        std::shared_ptr<Entry> entry = list[pos];
        if (entry->visitedFrame == frame) continue;
        entry->visitedFrame = frame;
        if (!isDue(*entry)) continue;
        OnScheduler cb = entry->Callback;
        lock.unlock();
        cb();
        lock.lock();
        if (entry->IsLoop) {
            advance(*entry);
        } else {
            auto it = std::find(list.begin(), list.end(), entry);
            if (it != list.end()) list.erase(it);
        }
        if (pos > list.size()) pos = list.size();
    }
}

void Scheduler::Update() {
    {
        std::lock_guard lock(_lock);
        ++_curFrame;
    }
    Walk(
        _frameDelegates, [this](const FrameScheduler& e) { return e.RealFrame <= _curFrame; },
        [](FrameScheduler& e) { e.RealFrame += e.Frame; });
    const float clock = engine::Time::time();
    Walk(
        _timeSchedulers, [clock](const TimeScheduler& e) { return e.RealTime <= clock; },
        [](TimeScheduler& e) { e.RealTime += e.Time; });

    for (size_t i = 0;; ++i) {
        OnScheduler cb;
        {
            std::lock_guard lock(_lock);
            if (i >= _updateScheduler.size()) break;
            cb = _updateScheduler[i];
        }
        cb();
    }
}
