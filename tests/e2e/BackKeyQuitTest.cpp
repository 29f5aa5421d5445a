// Drives the real application headless with the shipped resources, by pointer and key events only: start
// to the main menu, the back key asks whether to quit, its primary button (No) keeps the game running, Yes
// ends it with status 0.
#include <gtest/gtest.h>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/Main.h"
#include "support/ResourceTree.h"

namespace {

engine::Vec2 ScreenCenter(engine::HeadlessHost& host, const char* screen, const char* path) {
    engine::Node* tree = UIManager::Instance()->GetUITree(screen);
    engine::Node* n = tree ? tree->Find(path) : nullptr;
    if (!n) return {-1, -1};
    return host.world().WorldToScreen(n->WorldRect().Center());
}

TEST(AppE2E, BackKeyAsksToQuitNoKeepsRunningYesExitsWithStatusZero) {
    testsupport::TempDir work;
    AppOptions options;
    options.headless = true;
    options.frames = 1200;  // a safety net: the script quits long before
    options.resourceDir = TENFOLD_SOURCE_RESOURCES;
    options.dataDir = (work.path / "data").string();
    options.configDir = (work.path / "config").string();
    options.lang = "en";
    ASSERT_EQ(LoadGameResources(options), 0);

    engine::HeadlessHost host;
    // A fresh folder is a first launch; this run starts at the menu, without the tutorial.
    GuideManager::PlayFirstLaunchTutorial = false;
    StartGame(host, options);
    std::vector<std::string> seen;
    auto showing = [](const char* s) { return UIManager::Instance()->IsTheUIShowing(s); };
    host.At(30, [&](engine::HeadlessHost&) { EXPECT_TRUE(showing("LoadingUI")); });
    host.At(100, [&](engine::HeadlessHost& h) {
        EXPECT_FALSE(showing("LoadingUI"));
        EXPECT_TRUE(showing("MenuUI"));
        h.Key(engine::Key::Escape);
    });
    host.At(130, [&](engine::HeadlessHost& h) {
        ASSERT_TRUE(showing("MessageBoxUI"));
        // Staying is the primary button.
        engine::Vec2 stay = ScreenCenter(h, "MessageBoxUI", "BG/Yes");
        h.Click(stay.x, stay.y);
    });
    host.At(170, [&](engine::HeadlessHost& h) {
        EXPECT_FALSE(showing("MessageBoxUI"));
        EXPECT_TRUE(showing("MenuUI"));
        EXPECT_FALSE(h.quitRequested());
        h.Key(engine::Key::Escape);
    });
    host.At(200, [&](engine::HeadlessHost& h) {
        ASSERT_TRUE(showing("MessageBoxUI"));
        engine::Vec2 quit = ScreenCenter(h, "MessageBoxUI", "BG/No");
        h.Click(quit.x, quit.y);
        seen.push_back("quit");
    });
    int status = RunGameLoop(host, options);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_LT(host.frameNumber(), 260u);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("MainIsFirstLaunchGame"), 1);
}

}  // namespace
