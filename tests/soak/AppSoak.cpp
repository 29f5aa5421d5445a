// Random play through the real headless application over every screen, with pointer taps and key presses
// only, restarting the application over its data folder now and then, and checking the board pools after
// every step: no cell of any board is a pooled spare, no node stands in two cells, no node was handed back
// twice, and none of the board's inconsistency lines was logged. The pages and texts the game hands to the
// desktop are recorded and listed at the end. Bounded by TENFOLD_SOAK_SECONDS (default 20) and
// TENFOLD_SOAK_STEPS; TENFOLD_SOAK_SEED replays a run (the seed is printed first).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "engine/platform/Log.h"
#include "engine/platform/Share.h"
#include "engine/ui/Selectable.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using Extend::Pool::ObjectPool;
using testsupport::AppDriver;

// The board's inconsistency lines: each is a fault of play, so the soak stops at the step that logged it.
constexpr const char* kFaultLines[] = {
    "index not exist!", "GetNeighbors listIndex >= NodeList.Count", "GetNeighbors listIndex < 0",
    "CmdMergeDelete SetNodeActiveFalse tmp.Item == null", "handed back twice"};

// Every error line of the run, counted by its text (the fault lines flagged as they come), so the summary
// shows each kind once however often the game logged it.
class ErrorTally {
  public:
    ErrorTally() {
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Error) return;
            std::lock_guard lock(_mutex);
            ++_counts[std::string(text)];
            for (const char* line : kFaultLines)
                if (text.find(line) != std::string_view::npos && _fault.empty()) _fault = std::string(text);
        });
    }
    ~ErrorTally() { engine::Log::SetSink(std::move(_previous)); }
    ErrorTally(const ErrorTally&) = delete;
    ErrorTally& operator=(const ErrorTally&) = delete;

    std::string Fault() const {
        std::lock_guard lock(_mutex);
        return _fault;
    }
    std::map<std::string, int> Counts() const {
        std::lock_guard lock(_mutex);
        return _counts;
    }

  private:
    mutable std::mutex _mutex;
    std::map<std::string, int> _counts;
    std::string _fault;
    engine::Log::Sink _previous;
};

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

void Collect(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->activeInHierarchy()) return;
    if (n->GetComponent<engine::Selectable>() || n->GetComponent<NumItem>()) out.push_back(n);
    for (const auto& c : n->children()) Collect(c.get(), out);
}

// Where a node sits in its tree, for the step trace.
std::string PathOf(const engine::Node* n) {
    std::string path = n->name();
    for (const engine::Node* p = n->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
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
    // TENFOLD_SOAK_TRACE=1 prints every step (what was tapped or pressed), to cut a failing run down.
    const bool trace = EnvNumber("TENFOLD_SOAK_TRACE", 0) != 0;
    std::printf("soak: seed %u, %ld s, at most %ld steps\n", seed, seconds, maxSteps);
    std::mt19937 rng(seed);
    const auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };

    testsupport::TempDir work;
    // The pages and shares of every run of the soak go to one record, where the real game hands them to
    // the desktop.
    auto desktop = std::make_shared<testsupport::DesktopRecord>();
    struct DesktopStandIn {
        explicit DesktopStandIn(std::shared_ptr<testsupport::DesktopRecord> record)
            : previous(engine::Share::Install(std::make_unique<testsupport::RecordingDesktopShare>(record))) {
        }
        ~DesktopStandIn() { engine::Share::Install(std::move(previous)); }
        std::unique_ptr<engine::Share> previous;
    } standIn(desktop);
    // The dealt boards come from the seed too, so a seed replays the same run step for step. The theme
    // chooser comes up on the second start, as a player meets it.
    const auto config = [](uint32_t s) {
        testsupport::AppConfig c{s, true, s};
        c.themeChooserSeen = false;
        return c;
    };
    auto app = std::make_unique<AppDriver>(work.path, config(seed));
    ASSERT_TRUE(app->WaitForMenu());
    ErrorTally errors;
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
                engine::Node* target =
                    touchable[static_cast<size_t>(roll(static_cast<int>(touchable.size())))];
                if (trace) std::fprintf(stderr, "soak: step %ld tap %s\n", step, PathOf(target).c_str());
                app->Tap(target);
                ++taps;
            }
        } else if (r < 985) {
            const engine::Key key = keys[roll(static_cast<int>(std::size(keys)))];
            if (trace) std::fprintf(stderr, "soak: step %ld key %d\n", step, static_cast<int>(key));
            app->Key(key);
            ++presses;
        } else if (r < 990) {
            if (trace) std::fprintf(stderr, "soak: step %ld restart\n", step);
            app.reset();  // the game quits and starts again over the same data folder
            const uint32_t again = seed + static_cast<uint32_t>(step);
            app = std::make_unique<AppDriver>(work.path, config(again));
            ASSERT_TRUE(app->WaitForMenu()) << "after a restart at step " << step;
            ++restarts;
        }
        const int frames = 1 + roll(r < 600 ? 20 : 6);
        app->Frames(frames);
        if (trace) {
            std::string showing;
            for (const std::string& v : UIManager::Instance()->ShowingViews()) showing += " " + v;
            MapBase* map = LevelManager::Instance().CurMap;
            std::fprintf(stderr, "soak: step %ld then %d frames; showing:%s; board %s\n", step, frames,
                         showing.c_str(), map ? typeid(*map).name() : "none");
        }
        // A fault ends the run at its step; the summary below still names every error the run logged.
        const ::testing::AssertionResult intact = PoolIntact(refusedBefore);
        const std::string fault = errors.Fault();
        if (!intact || !fault.empty()) {
            ADD_FAILURE() << (intact ? fault : std::string(intact.message())) << " (seed " << seed
                          << ", step " << step << ")";
            ++step;
            break;
        }
    }
    std::string visited;
    for (const auto& [name, count] : screens) visited += " " + name;
    std::printf("soak: %ld steps, %d taps, %d key presses, %d restarts; screens:%s\n", step, taps, presses,
                restarts, visited.c_str());
    // Screens still to be built are reported as missing each time a button opens them: one summary line.
    std::map<std::string, int> missing;
    for (const auto& [text, count] : errors.Counts()) {
        if (text.find("] is not exist") != std::string::npos)
            missing[text] += count;
        else
            std::printf("soak: error logged %d times: %s\n", count, text.c_str());
    }
    std::string absent;
    for (const auto& [text, count] : missing) {
        const auto open = text.find('[');
        const auto close = text.find(']');
        absent += " " + (open < close && close != std::string::npos ? text.substr(open + 2, close - open - 3)
                                                                    : text);
    }
    if (!absent.empty()) std::printf("soak: screens not built yet:%s\n", absent.c_str());
    // Every page a button opened is a web address the desktop can open.
    std::map<std::string, int> pages;
    for (const std::string& url : desktop->pages) ++pages[url];
    for (const auto& [url, count] : pages) {
        std::printf("soak: page opened %d times: %s\n", count, url.c_str());
        EXPECT_EQ(url.rfind("https://", 0), 0u) << "not a web page: " << url;
    }
    std::printf("soak: %zu texts shared\n", desktop->shared.size());
    EXPECT_GT(taps, 0);
    EXPECT_GT(screens.size(), 1u);
}

}  // namespace
