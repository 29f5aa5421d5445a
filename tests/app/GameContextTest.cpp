// The game context: what a run owns goes with it, the last made first; a run started inside another sees
// its own managers and the outer run's hooks; and with no run at all a manager is a clear error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Scheduler.h"
#include "foundation/Singleton.h"

namespace {

std::vector<std::string> g_gone;

class FirstManager : public Singleton<FirstManager> {
    friend class Singleton<FirstManager>;

  public:
    ~FirstManager() override { g_gone.push_back("first"); }
    int value = 0;
};

// Uses the first manager while it goes, as managers that unsubscribe from each other do.
class SecondManager : public Singleton<SecondManager> {
    friend class Singleton<SecondManager>;

  public:
    ~SecondManager() override {
        g_gone.push_back("second saw first=" + std::to_string(FirstManager::Instance().value));
    }
};

class SceneManagerForTest : public SceneSingleton<SceneManagerForTest> {};

struct Hooks {
    static inline ContextSlot<std::function<int()>> Answer;
    static inline ContextSlot<std::string> Pattern{"Image/{0}"};
};

class GameContextTest : public ::testing::Test {
  protected:
    void SetUp() override { g_gone.clear(); }
};

TEST_F(GameContextTest, ARunDestroysItsManagersAndCloseActionsLastMadeFirst) {
    {
        GameContext run;
        run.OnClose([] { g_gone.push_back("close action"); });
        FirstManager::Instance().value = 7;
        SecondManager::Instance();
        EXPECT_TRUE(FirstManager::HasInstance());
    }
    // The close actions run while every manager is still there; the second manager goes before the first
    // and can still reach it.
    EXPECT_EQ(g_gone, (std::vector<std::string>{"close action", "second saw first=7", "first"}));
}

TEST_F(GameContextTest, EachRunHasItsOwnManagersAndTheOuterRunComesBack) {
    FirstManager::Instance().value = 1;
    {
        GameContext restart;
        EXPECT_FALSE(FirstManager::HasInstance());
        EXPECT_EQ(FirstManager::Instance().value, 0);
        FirstManager::Instance().value = 2;
    }
    EXPECT_EQ(g_gone, std::vector<std::string>{"first"});
    EXPECT_EQ(FirstManager::Instance().value, 1);

    FirstManager::DestroyInstance();
    EXPECT_FALSE(FirstManager::HasInstance());
    EXPECT_EQ(FirstManager::Instance().value, 0);
}

TEST_F(GameContextTest, ARunThatEndsBeforeTheOneInsideItLeavesTheChainWhole) {
    GameContext* outer = GameContext::Current();
    FirstManager::Instance().value = 1;
    auto first = std::make_unique<GameContext>();
    auto second = std::make_unique<GameContext>();
    FirstManager::Instance().value = 2;
    first.reset();
    EXPECT_EQ(GameContext::Current(), second.get());
    EXPECT_EQ(FirstManager::Instance().value, 2);
    second.reset();
    EXPECT_EQ(GameContext::Current(), outer);
    EXPECT_EQ(FirstManager::Instance().value, 1);
}

TEST_F(GameContextTest, HooksAndRunValuesGoWithTheirRun) {
    EXPECT_FALSE(Hooks::Answer);
    EXPECT_EQ(Hooks::Pattern.get(), "Image/{0}");
    Hooks::Answer = [] { return 1; };
    Hooks::Pattern = "Image_pink/{0}";
    {
        GameContext restart;
        // A run started inside another reads the outer run's values until it sets its own.
        ASSERT_TRUE(Hooks::Answer);
        EXPECT_EQ(Hooks::Answer(), 1);
        Hooks::Answer = [] { return 2; };
        Hooks::Pattern = "Image_other/{0}";
        EXPECT_EQ(Hooks::Answer(), 2);
    }
    EXPECT_EQ(Hooks::Answer(), 1);
    EXPECT_EQ(Hooks::Pattern.get(), "Image_pink/{0}");
    {
        GameContext unrelated;
        Hooks::Answer = nullptr;
        EXPECT_FALSE(Hooks::Answer);
    }
}

TEST_F(GameContextTest, TheRunsStoreIsFlushedAndTheStoreBeforeItComesBack) {
    engine::PrefsStore* before = &engine::PrefsStore::Current();
    {
        GameContext run;
        run.UsePrefs(std::make_unique<engine::MemoryPrefsStore>());
        EXPECT_NE(&engine::PrefsStore::Current(), before);
        engine::PrefsStore::Current().SetInt("key", 3);
    }
    EXPECT_EQ(&engine::PrefsStore::Current(), before);
    EXPECT_FALSE(before->HasKey("key"));
}

TEST_F(GameContextTest, ARunStartsAndEndsWithAnEmptyScheduler) {
    int runs = 0;
    Scheduler::Instance().AddFrame(1, false, OnScheduler(this, "outer", [&runs] { ++runs; }));
    {
        GameContext run;
        EXPECT_EQ(Scheduler::Instance().FrameEntryCount(), 0u);
        Scheduler::Instance().AddFrame(1, false, OnScheduler(this, "inner", [&runs] { ++runs; }));
    }
    EXPECT_EQ(Scheduler::Instance().FrameEntryCount(), 0u);
    Scheduler::Instance().Update();
    Scheduler::Instance().Update();
    EXPECT_EQ(runs, 0);
}

// This suite runs with no game context (the test program gives every other test one).
TEST(NoGameContext, ManagersAndHookWritesFailClearlyAndReadsGiveTheInitialValue) {
    ASSERT_EQ(GameContext::Current(), nullptr);
    EXPECT_FALSE(FirstManager::HasInstance());
    try {
        FirstManager::Instance();
        ADD_FAILURE() << "no error";
    } catch (const NoGameContext& e) {
        EXPECT_NE(std::string(e.what()).find("FirstManager::Instance()"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SceneManagerForTest::Instance(), NoGameContext);
    EXPECT_THROW(
        Hooks::Answer = [] { return 3; }, NoGameContext);
    EXPECT_FALSE(Hooks::Answer);
    EXPECT_EQ(Hooks::Pattern.get(), "Image/{0}");
    FirstManager::DestroyInstance();  // nothing to drop, and no error
}

}  // namespace
