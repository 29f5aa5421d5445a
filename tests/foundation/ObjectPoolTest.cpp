// ObjectPool (reuse, recycle actions, Clear, threads), PooledList and StackPool (counts, actions, double
// release).
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"

using Extend::Pool::ObjectPool;
using Extend::Pool::PooledList;
using Extend::Pool::StackPool;

namespace {

// Types private to each test so the process-wide pool starts empty for them.
struct Tracked {
    // Goes up in the constructor and down in the destructor, so a test can tell an object the pool
    // deleted from one it merely keeps as a spare.
    static inline int alive = 0;
    int value = 0;
    std::vector<int> items;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};

struct Other {
    int value = 0;
};

class ObjectPoolTest : public testing::Test {
  protected:
    // The pool is shared by the whole process, so spares left by an earlier test would upset the
    // exact counts checked here.
    void SetUp() override { ObjectPool::Clear(); }
    void TearDown() override {
        // Several tests install actions that capture their own locals by reference. Those locals
        // are gone by now, so the action is replaced with an empty one before anything can recycle
        // a Tracked again.
        ObjectPool::SetRecycleAction<Tracked>({});
        ObjectPool::Clear();
    }
};

TEST_F(ObjectPoolTest, RecycledObjectComesBackWithItsMemory) {
    Tracked* a = ObjectPool::Spawn<Tracked>();
    a->items.assign(100, 7);
    // The buffer address is kept so the test can show that the vector's memory came back, not just
    // the object. A vector that had been freed and refilled could still have size 100.
    const int* storage = a->items.data();
    ObjectPool::Recycle(a);
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 1u);

    Tracked* b = ObjectPool::Spawn<Tracked>();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->items.data(), storage);  // as it was left: no action resets it
    EXPECT_EQ(b->items.size(), 100u);
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 0u);

    Tracked* c = ObjectPool::Spawn<Tracked>();  // empty stack: a fresh one
    EXPECT_NE(c, b);
    EXPECT_EQ(c->value, 0);
    // Objects still held are handed back at the end so that the Clear in TearDown can delete them.
    // The pool does not delete what a caller holds.
    ObjectPool::Recycle(b);
    ObjectPool::Recycle(c);
}

TEST_F(ObjectPoolTest, SpareStacksAreKeptPerType) {
    Tracked* t = ObjectPool::Spawn<Tracked>();
    ObjectPool::Recycle(t);
    EXPECT_EQ(ObjectPool::SpareCount<Other>(), 0u);
    Other* o = ObjectPool::Spawn<Other>();
    // The two pointer types are unrelated, so both are cast to void* before they can be compared.
    EXPECT_NE(static_cast<void*>(o), static_cast<void*>(t));
    ObjectPool::Recycle(o);
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 1u);
    EXPECT_EQ(ObjectPool::SpareCount<Other>(), 1u);
}

TEST_F(ObjectPoolTest, RecycleActionRunsBeforeTheObjectIsKept) {
    int calls = 0;
    // The action writes -1, a value that neither a new object (0) nor the test itself (5) would
    // show, so finding it later proves the action's effect was kept.
    ObjectPool::SetRecycleAction<Tracked>([&](Tracked& t) {
        ++calls;
        t.value = -1;
        t.items.clear();
    });
    Tracked* t = ObjectPool::Spawn<Tracked>();
    t->value = 5;
    t->items = {1, 2, 3};
    ObjectPool::Recycle(t);
    EXPECT_EQ(calls, 1);
    Tracked* again = ObjectPool::Spawn<Tracked>();
    EXPECT_EQ(again->value, -1);
    EXPECT_TRUE(again->items.empty());
    EXPECT_EQ(calls, 1);  // spawning runs no action
    ObjectPool::Recycle(again);
}

TEST_F(ObjectPoolTest, RecycleActionMayUseThePool) {
    // The lock is re-entrant: an action that returns a nested object must not deadlock.
    ObjectPool::SetRecycleAction<Tracked>([](Tracked&) { ObjectPool::Recycle(ObjectPool::Spawn<Other>()); });
    ObjectPool::Recycle(ObjectPool::Spawn<Tracked>());
    EXPECT_EQ(ObjectPool::SpareCount<Other>(), 1u);
}

TEST_F(ObjectPoolTest, ClearDeletesSpares) {
    int before = Tracked::alive;
    Tracked* held = ObjectPool::Spawn<Tracked>();
    // A second object is needed because the first is still held. That makes two alive, one held
    // and one spare, and Clear can then bring the count down by exactly one.
    ObjectPool::Recycle(ObjectPool::Spawn<Tracked>());
    EXPECT_EQ(Tracked::alive, before + 2);
    ObjectPool::Clear();
    EXPECT_EQ(Tracked::alive, before + 1);  // the held object is its holder's
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 0u);
    // An object that was out during Clear can still be returned afterwards. It becomes a spare and
    // is deleted in TearDown.
    ObjectPool::Recycle(held);
}

TEST_F(ObjectPoolTest, NullRecycleIsLoggedAndIgnored) {
    LogCapture log;
    // The type is spelled out because a bare nullptr gives the template nothing to deduce it from.
    ObjectPool::Recycle<Tracked>(nullptr);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 0u);
}

TEST_F(ObjectPoolTest, ThreadsNeverShareAnObject) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        // Everything else is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                Tracked* obj = ObjectPool::Spawn<Tracked>();
                // Whoever holds an object owns it: a stamp written here must still be ours before returning.
                obj->value = t * kRounds + i + 1;
                // Giving up the time slice between the write and the check widens the window in
                // which another holder of the same object could overwrite the stamp. Stamps are
                // unique across threads: thread 0 ends at 2000 and thread 1 starts at 2001.
                std::this_thread::yield();
                if (obj->value != t * kRounds + i + 1) ++clashes;
                ObjectPool::Recycle(obj);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(clashes.load(), 0);
    // Each thread holds at most one object at a time, so no more than eight ever need to exist at
    // once, however many of the 16000 rounds are run. All are back by now, hence at least one
    // spare.
    EXPECT_LE(ObjectPool::SpareCount<Tracked>(), static_cast<std::size_t>(kThreads));
    EXPECT_GE(ObjectPool::SpareCount<Tracked>(), 1u);
}

TEST_F(ObjectPoolTest, PooledListReturnsClearedWithCapacity) {
    const int* storage = nullptr;
    {
        // The inner scope matters: the list goes back to the pool when the holder is destroyed,
        // and the spare count is checked just after that.
        PooledList<int> list;
        list->assign(64, 3);
        storage = list->data();
    }
    EXPECT_EQ(ObjectPool::SpareCount<std::vector<int>>(), 1u);
    PooledList<int> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 64u);
    EXPECT_EQ(again->data(), storage);

    // Both holders are destroyed at the end of the test, but the list must go back once. The count
    // of 0 below shows that moving did not itself return it.
    PooledList<int> moved = std::move(again);  // one return only, from the new owner
    moved->push_back(1);
    EXPECT_EQ(ObjectPool::SpareCount<std::vector<int>>(), 0u);
}

struct Item {
    int gets = 0;
    int releases = 0;
};

TEST(StackPool, CountsAndActions) {
    // The get action runs for new and reused items alike, which is why an item handed out twice
    // ends with gets at 2.
    StackPool<Item> pool([](Item& i) { ++i.gets; }, [](Item& i) { ++i.releases; });
    Item* a = pool.Get();
    Item* b = pool.Get();
    EXPECT_EQ(pool.countAll, 2);
    EXPECT_EQ(pool.countActive(), 2);
    EXPECT_EQ(pool.countInactive(), 0);

    pool.Release(a);
    EXPECT_EQ(a->releases, 1);
    // countAll counts items created, and the other two split it: after one release of two items, 1
    // is inactive and 1 active. Reusing an item leaves countAll at 2.
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 1);

    Item* again = pool.Get();  // reused, not created
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->gets, 2);
    EXPECT_EQ(pool.countAll, 2);
    pool.Release(again);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);
}

TEST(StackPool, EmptyActionsAreAllowed) {
    StackPool<Item> pool;
    Item* a = pool.Get();
    pool.Release(a);
    EXPECT_EQ(pool.Get(), a);
    pool.Release(a);
}

TEST_F(ObjectPoolTest, SecondHandBackIsRefusedSoNoObjectIsHandedOutTwice) {
    LogCapture log;
    // The refusal counter belongs to the pool as a whole, so the test compares against its
    // starting value instead of assuming zero.
    const std::size_t refusedBefore = ObjectPool::DoubleRecycleCount();
    int actions = 0;
    ObjectPool::SetRecycleAction<Tracked>([&](Tracked&) { ++actions; });
    Tracked* a = ObjectPool::Spawn<Tracked>();
    Tracked* b = ObjectPool::Spawn<Tracked>();
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    // With a returned first and b second, b is the latest spare. A check that looked just at the
    // latest one would let a in again.
    ObjectPool::Recycle(a);  // a is already a spare, and not the latest one
    EXPECT_EQ(log.Count("ObjectPool.Recycle: object handed back twice, refused"), 1);
    EXPECT_EQ(ObjectPool::DoubleRecycleCount(), refusedBefore + 1);
    EXPECT_EQ(actions, 2) << "the refused hand-back runs no recycle action";
    EXPECT_EQ(ObjectPool::SpareCount<Tracked>(), 2u);
    EXPECT_TRUE(ObjectPool::IsSpare(a));

    // Two spares and one new object are expected. Had a been stored twice, two of these spawns
    // would give the same pointer and the set would shrink to 2.
    std::set<Tracked*> out = {ObjectPool::Spawn<Tracked>(), ObjectPool::Spawn<Tracked>(),
                              ObjectPool::Spawn<Tracked>()};
    EXPECT_EQ(out.size(), 3u) << "three spawns, three distinct objects";
    EXPECT_FALSE(ObjectPool::IsSpare(a));
    for (Tracked* t : out) ObjectPool::Recycle(t);
    // Returning each object once after it was spawned again is legitimate, so the counter must not
    // move any further.
    EXPECT_EQ(ObjectPool::DoubleRecycleCount(), refusedBefore + 1);
}

TEST(StackPool, DoubleReleaseLogsOnceAndKeepsOneEntry) {
    LogCapture log;
    StackPool<Item> pool({}, [](Item& i) { ++i.releases; });
    Item* a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.Count("Internal error. Trying to destroy object that is already released to pool."), 1);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(pool.countInactive(), 1);
    // The single stored entry is used up here, so the next Get has to create an item. A second
    // entry for a would have given two callers the same object.
    EXPECT_EQ(pool.Get(), a);
    Item* fresh = pool.Get();
    EXPECT_NE(fresh, a);  // the stack held it once, so it is not handed out twice
    pool.Release(fresh);
    pool.Release(a);
}

}  // namespace
