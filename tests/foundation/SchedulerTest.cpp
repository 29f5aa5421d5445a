// Scheduler: frame and time entries, ordering within a frame, removal rules, catch-up of looping timers,
// and additions from worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Time.h"
#include "foundation/Scheduler.h"

namespace {

class SchedulerTest : public ::testing::Test {
  protected:
    // The scheduler is a single shared instance, so entries left in it would affect later tests.
    // These rely on starting from an empty one.
    Scheduler& s = Scheduler::Instance();
    std::vector<std::string> log;  // the test's game context gives an empty scheduler and a clock at zero
    // A callback is recognised by its owner and name, not by its function. Two calls with the same
    // name build different lambdas, yet one can be used to find or remove the other.
    OnScheduler Cb(const std::string& name) {
        return OnScheduler(this, name, [this, name] { log.push_back(name); });
    }
    // Runs one frame at the given clock time.
    void FrameAt(float t) {
        // The clock has to be moved before Update, which decides from it which timers are due.
        engine::Time::SetTime(t);
        s.Update();
    }
};

TEST_F(SchedulerTest, ZeroFrameEntryRunsAtNextUpdate) {
    // A delay of zero does not run the callback inside AddFrame. It waits for the next Update,
    // runs once and is gone.
    s.AddFrame(0, false, Cb("a"));
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    s.Update();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, LoopingFrameEntryEverySecondFrame) {
    s.AddFrame(2, true, Cb("a"));
    std::vector<int> ranAt;
    for (int f = 1; f <= 7; ++f) {
        // Comparing the log size before and after shows in which frame the callback ran, which the
        // log itself does not record.
        size_t before = log.size();
        s.Update();
        if (log.size() > before) ranAt.push_back(f);
    }
    EXPECT_EQ(ranAt, (std::vector<int>{2, 4, 6}));
}

TEST_F(SchedulerTest, OneFrameDelayFromInsideACallbackRunsNextFrame) {
    s.AddFrame(1, false, OnScheduler(this, "outer", [this] {
                   log.push_back("outer");
                   // Entries added from inside a callback wait for the following frame, even with
                   // a delay of 0. Both are due then, and the later addition goes first.
                   s.AddFrame(1, false, Cb("inner"));
                   s.AddFrame(0, false, Cb("inner0"));
               }));
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner0", "inner"}));
}

TEST_F(SchedulerTest, TimerDuplicatesAreKeyedByDelayAndLoop) {
    s.AddTimer(1, true, Cb("a"));
    // The same callback with the same delay and loop flag adds nothing. If either differs, it is a
    // separate entry, as the 1 s one-shot below shows.
    s.AddTimer(1, true, Cb("a"));
    EXPECT_EQ(s.TimerEntryCount(), 1u);
    EXPECT_TRUE(s.IsAddTimer(1, true, Cb("a")));
    EXPECT_FALSE(s.IsAddTimer(1, false, Cb("a")));
    EXPECT_FALSE(s.IsAddTimer(2, true, Cb("a")));
    s.AddTimer(1, false, Cb("a"));
    EXPECT_EQ(s.TimerEntryCount(), 2u);
}

TEST_F(SchedulerTest, RemoveTimerRemovesOnlyTheOlderEntry) {
    s.AddTimer(1, true, Cb("a"));
    s.AddTimer(2, false, Cb("a"));
    // Removal goes by callback alone, without delay or loop flag, and takes out the entry added
    // first. Clearing both would take two calls.
    s.RemoveTimer(Cb("a"));
    ASSERT_EQ(s.TimerEntryCount(), 1u);
    FrameAt(1.0f);
    EXPECT_TRUE(log.empty());  // the 1 s loop was removed
    FrameAt(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    s.RemoveTimer(OnScheduler());  // an empty callback is ignored
    s.RemoveTimer(Cb("never-added"));
}

TEST_F(SchedulerTest, LoopingTimerCatchesUpOncePerFrame) {
    s.AddTimer(1, true, Cb("tick"));
    // At 4.4 the ticks for 1, 2, 3 and 4 s are all due. One runs per frame, so 4.4, 4.42, 4.44 and
    // 4.46 fire and 4.48 does not. The next comes at 5.0, so the timer keeps to whole seconds
    // instead of restarting from the late frame.
    const std::vector<std::pair<float, bool>> frames = {{0.5f, false},  {4.4f, true},  {4.42f, true},
                                                        {4.44f, true},  {4.46f, true}, {4.48f, false},
                                                        {4.99f, false}, {5.0f, true},  {5.2f, false}};
    for (auto [t, fires] : frames) {
        size_t before = log.size();
        FrameAt(t);
        EXPECT_EQ(log.size() > before, fires) << "clock " << t;
    }
}

TEST_F(SchedulerTest, EntriesDueTogetherRunLastAddedFirst) {
    // Frame entries run before timers, and within each group the newest goes first. The due time
    // does not matter: t2 is ahead of t1 because it was added later, not because 0.5 s comes
    // sooner.
    s.AddTimer(1, false, Cb("t1"));
    s.AddTimer(0.5f, false, Cb("t2"));
    s.AddFrame(1, false, Cb("f1"));
    s.AddFrame(1, false, Cb("f2"));
    FrameAt(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"f2", "f1", "t2", "t1"}));
    EXPECT_EQ(s.TimerEntryCount(), 0u);
    EXPECT_EQ(s.FrameEntryCount(), 0u);
}

TEST_F(SchedulerTest, CallbackRemovingEarlierEntriesVisitsEachEntryOnce) {
    // Entries [a, b, c, d]; d (visited first) removes a and b, which moves c down; every remaining entry
    // still runs exactly once this frame.
    s.AddFrame(1, true, Cb("a"));
    s.AddFrame(1, true, Cb("b"));
    s.AddFrame(1, true, Cb("c"));
    s.AddFrame(1, true, OnScheduler(this, "d", [this] {
                   log.push_back("d");
                   // The walk goes from the back, so d is at index 3 when the list shrinks to two
                   // entries. Stepping on to index 2 would then be past the end, and c, now at
                   // index 0, still has to be reached.
                   s.RemoveFrame(Cb("a"));
                   s.RemoveFrame(Cb("b"));
               }));
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c"}));
    log.clear();
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c"}));
}

TEST_F(SchedulerTest, OneShotThatRemovesItselfIsNotRemovedTwice) {
    OnScheduler self(this, "self", [this] {
        log.push_back("self");
        // The empty function does not matter, since owner and name are enough to match the running
        // entry.
        s.RemoveFrame(OnScheduler(this, "self", [] {}));
    });
    s.AddFrame(1, false, Cb("other"));
    s.AddFrame(1, false, self);
    // Removing self moves this entry into its place. If the scheduler then removed the finished
    // one-shot by its old position, this one would be lost instead.
    s.AddFrame(5, false, Cb("later"));
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "other"}));
    EXPECT_EQ(s.FrameEntryCount(), 1u);  // "later" survives
}

TEST_F(SchedulerTest, ThrowingCallbackEndsTheFrameAndTheRestWait) {
    // The throwing entry is still in the list (its bookkeeping never ran) and runs again next frame.
    bool thrown = false;
    s.AddFrame(1, false, Cb("first-added"));
    // Added last, so it runs first. That is why the exception keeps the other entry from running
    // in the same frame.
    s.AddFrame(1, false, OnScheduler(this, "boom", [&] {
                   if (!thrown) {
                       thrown = true;
                       throw std::runtime_error("x");
                   }
                   log.push_back("boom-again");
               }));
    EXPECT_THROW(s.Update(), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // The entry that was held back is not lost. It runs now, after the one that threw, and both
    // are then removed.
    s.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"boom-again", "first-added"}));
    EXPECT_EQ(s.FrameEntryCount(), 0u);
}

TEST_F(SchedulerTest, UpdatorsRunEveryFrameInOrder) {
    s.AddUpdator(Cb("u1"));
    s.AddUpdator(Cb("u2"));
    s.Update();
    s.RemoveUpdator(Cb("u1"));
    s.Update();
    // Updators run in the order they were added, the reverse of the frame entries and timers.
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u2", "u2"}));
}

TEST_F(SchedulerTest, WorkerThreadAdditionsRunOnceOnTheMainThread) {
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> runs{0};
    std::atomic<int> offMain{0};
    std::atomic<bool> stop{false};
    constexpr int kWorkers = 4, kPerWorker = 500;

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kPerWorker; ++i) {
                // The number makes every name unique, from w0 to w1999, so no addition can be
                // taken for a duplicate of another.
                s.AddFrame(1, false, OnScheduler(&runs, "w" + std::to_string(w * kPerWorker + i), [&] {
                               if (std::this_thread::get_id() != mainId) ++offMain;
                               ++runs;
                           }));
            }
        });
    }
    // Joining happens on its own thread so that the main thread can keep calling Update while the
    // workers are still adding. stop is set once no more additions can come.
    std::thread stopper([&] {
        for (auto& t : workers) t.join();
        stop = true;
    });
    while (!stop) s.Update();
    stopper.join();
    // Additions made after the last pass of the loop have not run yet, so they are worked off
    // here. A one-shot that wrongly stayed in the list would run again and push the total above
    // 2000.
    s.Update();
    s.Update();
    EXPECT_EQ(runs.load(), kWorkers * kPerWorker);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(s.FrameEntryCount(), 0u);
}

}  // namespace
