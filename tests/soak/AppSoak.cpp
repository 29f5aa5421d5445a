// Random play through the real headless application over every screen, with pointer taps and key presses
// only, restarting the application over its data folder now and then, and checking the board pools after
// every step: no cell of any board is a pooled spare, no node stands in two cells, no node was handed back
// twice, and none of the board's inconsistency lines was logged. Bounded by TENFOLD_SOAK_SECONDS (default
// 20) and TENFOLD_SOAK_STEPS; TENFOLD_SOAK_SEED replays a run (the seed is printed first).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "engine/ui/Selectable.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using Extend::Pool::ObjectPool;
using testsupport::AppDriver;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

void Collect(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->activeInHierarchy()) return;
    if (n->GetComponent<engine::Selectable>() || n->GetComponent<NumItem>()) out.push_back(n);
    for (const auto& c : n->children()) Collect(c.get(), out);
}

// The cells of every board: each a live node, each in one cell only.
::testing::AssertionResult PoolIntact(std::size_t refusedBefore) {
    if (ObjectPool::DoubleRecycleCount() != refusedBefore)
        return ::testing::AssertionFailure() << "a node was handed back to the pool twice";
    LevelManager& lm = LevelManager::Instance();
    std::set<const NumNode*> seen;
    for (MapBase* board :
         {static_cast<MapBase*>(lm.Map_NewClassic), static_cast<MapBase*>(lm.Map_Classic),
          static_cast<MapBase*>(lm.Map_Dynamic), static_cast<MapBase*>(lm.Map_Easy), lm.Map_Survival}) {
        if (!board) continue;
        for (const NumNode* n : board->NodeList) {
            if (ObjectPool::IsSpare(n)) return ::testing::AssertionFailure() << "a cell holds a pooled spare";
            if (!seen.insert(n).second) return ::testing::AssertionFailure() << "one node in two cells";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(AppSoak, RandomPlayOverEveryScreenKeepsThePoolsIntact) {
    const long seconds = EnvNumber("TENFOLD_SOAK_SECONDS", 20);
    const long maxSteps = EnvNumber("TENFOLD_SOAK_STEPS", 1000000);
    const auto seed = static_cast<uint32_t>(EnvNumber(
        "TENFOLD_SOAK_SEED", std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    std::printf("soak: seed %u, %ld s, at most %ld steps\n", seed, seconds, maxSteps);
    std::mt19937 rng(seed);
    const auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };

    testsupport::TempDir work;
    auto app = std::make_unique<AppDriver>(work.path, testsupport::AppConfig{seed});
    ASSERT_TRUE(app->WaitForMenu());
    LogCapture log;
    const std::size_t refusedBefore = ObjectPool::DoubleRecycleCount();
    const engine::Key keys[] = {engine::Key::Up,        engine::Key::Down,   engine::Key::Left,
                                engine::Key::Right,     engine::Key::Return, engine::Key::Escape,
                                engine::Key::Backspace, engine::Key::B,      engine::Key::S,
                                engine::Key::Tab};
    std::map<std::string, int> screens;
    int taps = 0, presses = 0, restarts = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long step = 0;
    for (; step < maxSteps && std::chrono::steady_clock::now() < until; ++step) {
        for (const std::string& s : UIManager::Instance()->ShowingViews()) ++screens[s];
        const int r = roll(1000);
        if (r < 600) {
            std::vector<engine::Node*> targets;
            app->host->world().ForEachRoot([&](engine::Node* root) { Collect(root, targets); });
            std::vector<engine::Node*> touchable;
            for (engine::Node* n : targets)
                if (app->Touchable(n)) touchable.push_back(n);
            if (!touchable.empty()) {
                app->Tap(touchable[static_cast<size_t>(roll(static_cast<int>(touchable.size())))]);
                ++taps;
            }
        } else if (r < 985) {
            app->Key(keys[roll(static_cast<int>(std::size(keys)))]);
            ++presses;
        } else if (r < 990) {
            app.reset();  // the game quits and starts again over the same data folder
            app = std::make_unique<AppDriver>(work.path,
                                              testsupport::AppConfig{seed + static_cast<uint32_t>(step)});
            ASSERT_TRUE(app->WaitForMenu()) << "after a restart at step " << step;
            ++restarts;
        }
        app->Frames(1 + roll(r < 600 ? 20 : 6));
        ASSERT_TRUE(PoolIntact(refusedBefore)) << "seed " << seed << ", step " << step;
    }
    std::string visited;
    for (const auto& [name, count] : screens) visited += " " + name;
    std::printf("soak: %ld steps, %d taps, %d key presses, %d restarts; screens:%s\n", step, taps, presses,
                restarts, visited.c_str());
    for (const char* line : {"index not exist!", "GetNeighbors listIndex >= NodeList.Count",
                             "CmdMergeDelete SetNodeActiveFalse tmp.Item == null", "handed back twice"})
        EXPECT_EQ(log.Count(line), 0) << line << " (seed " << seed << ")";
    EXPECT_GT(taps, 0);
    EXPECT_GT(screens.size(), 1u);
}

}  // namespace
