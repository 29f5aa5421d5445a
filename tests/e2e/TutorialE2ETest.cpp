// The tutorial and the guides through the real headless application, by pointer and key events only: the
// first launch plays the tutorial to its win screen and lands on the menu, and a second launch does not
// replay it; Easy's first entry shows its explanation (closable after five seconds) and then the offline
// notice queued behind it; the add button bounces at every fruitless hint and stops when pressed; the
// refresh button bounces until it has once been pressed while bouncing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/config/ConfigManger.h"
#include "gameplay/Map_Tutorial.h"
#include "gameplay/view/NumItem.h"
#include "meta/GameAnalyticsManager.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppConfig;
using testsupport::AppDriver;

// Every test starts the application through AppDriver on a temporary folder, taps nodes found by
// screen and path, and steps frames until the effect can be read from the scene, the singletons or
// the saved prefs. Frames waits a fixed count at 60 to the second, while RunUntil stops as soon as
// its condition holds and fails at its limit. Starting a second driver on the same folder stands
// for a second launch, so the first one must be destroyed before it. The board helpers tap cells
// through their on-screen item, which a cell must have at that moment.
bool TapCell(AppDriver& app, NumNode* node) {
    EXPECT_NE(node->Item, nullptr) << "the cell is on screen";
    if (!node->Item) return false;
    EXPECT_TRUE(app.Touchable(NumItemNode(node->Item))) << "nothing covers the cell";
    return app.Tap(NumItemNode(node->Item));
}

// The frames after each tap let the board take in one pick before the next arrives, and let the
// outcome settle before the caller looks at it.
void TapPair(AppDriver& app, NumNode* a, NumNode* b) {
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    app.Frames(3);
}

// Crossed-out cells are written negated, so comparing two of these lists catches both a changed
// digit and a changed state: an active 4 gives 4, a crossed-out 4 gives -4.
std::vector<int> Digits(const MapBase* map) {
    std::vector<int> out;
    for (const NumNode* n : map->NodeList) out.push_back(n->IsActive() ? n->Number() : -n->Number());
    return out;
}

// The state the screen's button animates: "TipBtns" bounces, "TipBtns_idle" rests.
std::string Bounce(const std::string& screen, const std::string& path) {
    // A missing node, a node without an Animator and a stopped Animator all give the empty string,
    // which the callers count as not bouncing.
    engine::Node* n = AppDriver::UINode(screen, path);
    auto* anim = n ? n->GetComponent<engine::Animator>() : nullptr;
    return anim && anim->IsPlaying() ? anim->currentState() : "";
}

std::string Text(int id) {
    return ConfigManger::Instance().GetTextContent(id);
}

// The file is read afresh at each call, and a file that cannot be opened gives an empty string, so
// the searches for event names then fail.
std::string EventsFile(const AppDriver& app) {
    std::ifstream in(app.options.dataDir + "/events.jsonl");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(TutorialE2E, TheFirstLaunchPlaysTheTutorialToItsWinScreenThenTheMenuAndTheNextLaunchDoesNotReplayIt) {
    testsupport::TempDir work;
    AppConfig config;
    config.tutorial = true;
    {
        AppDriver app(work.path, config);
        // Both conditions matter: the guide has to be up and the loading screen gone before taps
        // can reach the board. The limit is 300 frames, five seconds.
        ASSERT_TRUE(app.RunUntil(
            [] { return AppDriver::Showing("GuideUI") && !AppDriver::Showing("LoadingUI"); }, 300));
        // The events file of the desktop build, as the application's own start installs it.
        GameAnalyticsManager::Instance().SetPlatform(
            std::make_unique<AnalyticsPlatform_EventsFile>(app.options.dataDir + "/events.jsonl"));
        EXPECT_FALSE(AppDriver::Showing("MenuUI")) << "the menu waits for the tutorial";
        EXPECT_FALSE(AppDriver::UINode("GuideUI", "Close")->activeSelf()) << "no skip on the first launch";
        EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), 3) << "the first props came first";
        Map_Tutorial* tutorial = GuideManager::Instance().Tutorial();
        ASSERT_NE(tutorial, nullptr);
        engine::Node* hand = app.host->world().Find("/Map_Tutorial/Scroll View/Finger/Hand");
        ASSERT_NE(hand, nullptr);

        app.Frames(30);  // the cells come in
        // A wrong tap on the first board (4 and 2 are no pair) crosses nothing out.
        const std::vector<int> dealt = Digits(tutorial);
        // After the failed pair one cell is still picked up. It is tapped once more below, since
        // otherwise the first scripted tap would meet a leftover pick.
        TapPair(app, tutorial->NodeList[0], tutorial->NodeList[3]);
        EXPECT_EQ(Digits(tutorial), dealt);
        TapCell(app, tutorial->NodeList[3]);  // puts the lone pick down again

        int merges = 0;
        // The cap of 20 keeps a script that stops advancing from looping forever; the assertion
        // after the loop then reports it.
        while (tutorial->IsScripted() && merges < 20) {
            // The pair holds two indexes into NodeList and has a value while the script runs. It
            // is read anew each round because a merge moves the script on.
            const std::array<int, 2> pair = *tutorial->ExpectedMerge();
            SCOPED_TRACE("step " + std::to_string(tutorial->StepMerge()) + ", merge " +
                         std::to_string(pair[0]) + "-" + std::to_string(pair[1]));
            // 64 frames are a little over one second, enough for the finger to have come back.
            app.Frames(64);  // the finger comes a second after the merge before
            NumNode* a = tutorial->NodeList[static_cast<size_t>(pair[0])];
            NumNode* b = tutorial->NodeList[static_cast<size_t>(pair[1])];
            EXPECT_TRUE(a->IsTip() && b->IsTip()) << "the two cells are marked";
            EXPECT_TRUE(hand->activeInHierarchy());
            // The finger has one animation state per pair, named after the two indexes in order: a
            // pair of 0 and 1 would need the state Tap_0_1.
            EXPECT_EQ(hand->GetComponent<engine::Animator>()->currentState(),
                      "Tap_" + std::to_string(pair[0]) + "_" + std::to_string(pair[1]));
            EXPECT_FALSE(AppDriver::TextAt("GuideUI", "Title").empty());
            TapPair(app, a, b);
            ++merges;
        }
        ASSERT_FALSE(tutorial->IsScripted()) << "the script ends";
        // The count goes up once per round of the loop, so this lower bound catches a script that
        // ends too early.
        EXPECT_GE(merges, 6);
        EXPECT_FALSE(hand->activeInHierarchy()) << "no finger on the free board";
        // The wait has to cover the whole appearance of the buttons, because their alpha is
        // compared with exactly 1 below.
        app.Frames(80);
        EXPECT_EQ(AppDriver::TextAt("GuideUI", "Title"), Text(7022));
        auto* buttons = AppDriver::UINode("GuideUI", "NormalBtn")->GetComponent<engine::CanvasGroup>();
        EXPECT_EQ(buttons->alpha(), 1.0f) << "the prop buttons appear";

        // The free board, played with the hint button as a newcomer would.
        for (int round = 0; round < 20 && !AppDriver::Showing("GuideWinUI"); ++round) {
            // A cleared row holds touches back while it slides away.
            engine::Node* tip = AppDriver::UINode("GuideUI", "NormalBtn/Tip");
            // The button's touchability is polled and not assumed, for up to 180 frames or three
            // seconds. A tap sent while touches are held back would be lost and the round would
            // find no hint.
            ASSERT_TRUE(app.RunUntil([&] { return app.Touchable(tip); }, 180));
            ASSERT_TRUE(app.Tap(tip));
            app.Frames(20);
            // A hint marks exactly two cells, and those are the pair tapped next. Stopping here on
            // any other size also protects the two index accesses below.
            ASSERT_EQ(tutorial->TipList.size(), 2u);
            TapPair(app, tutorial->TipList[0], tutorial->TipList[1]);
            app.Frames(10);
        }
        ASSERT_TRUE(AppDriver::Showing("GuideWinUI"));
        // The hint button was pressed in every round above, yet the stock is still the 3 counted
        // at the start.
        EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), 3) << "the tutorial's hints are free";
        engine::Node* close = AppDriver::UINode("GuideWinUI", "BG/Close");
        ASSERT_TRUE(app.RunUntil([&] { return app.Touchable(close); }, 180));
        ASSERT_TRUE(app.Tap(close));
        ASSERT_TRUE(app.WaitForMenu());
        app.Frames(30);
        // Comparing the whole list also catches a guide or win screen that was left open under or
        // over the menu.
        EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"MenuUI"});
        EXPECT_EQ(GuideManager::Instance().Tutorial(), nullptr);
        EXPECT_EQ(app.host->world().Find("/Map_Tutorial"), nullptr) << "the tutorial board is gone";
        EXPECT_FALSE(GuideManager::Instance().IsFirstGuide);
        const std::string events = EventsFile(app);
        EXPECT_NE(events.find("finish_tutorial"), std::string::npos);
        EXPECT_NE(events.find("onGuideClick"), std::string::npos);
        // The menu plays on as usual.
        ASSERT_TRUE(app.EnterMode("Modes/Classic"));
    }
    // The config still asks for the tutorial, so what keeps it away here is the progress the first
    // launch saved in the same work folder. That launch ended with the scope above.
    AppDriver again(work.path, config);
    ASSERT_TRUE(again.WaitForMenu());
    again.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("GuideUI"));
    EXPECT_EQ(GuideManager::Instance().Tutorial(), nullptr);
}

TEST(TutorialE2E, TheSettingsReplayTheTutorialWithASkipThatReturnsToTheMenu) {
    testsupport::TempDir work;
    // Without a config the driver goes straight to the menu, so the tutorial seen below can come
    // from the settings row alone.
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.Tap("MenuUI", "Bottom/Setting"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("SettingUI"); }, 60));
    app.Frames(30);
    engine::Node* tutorialRow = AppDriver::UINode("SettingUI", "Content/Tutorial/BtnTutorial");
    ASSERT_TRUE(app.RunUntil([&] { return app.Touchable(tutorialRow); }, 60));
    ASSERT_TRUE(app.Tap(tutorialRow));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GuideUI"); }, 60));
    app.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("MenuUI"));
    EXPECT_FALSE(AppDriver::Showing("SettingUI"));
    ASSERT_NE(GuideManager::Instance().Tutorial(), nullptr);
    EXPECT_EQ(AppDriver::TextAt("GuideUI", "Title"), Text(7000));
    // This is the same Close node that the first launch keeps inactive; whether it is active is
    // what tells a replay from a first run.
    engine::Node* skip = AppDriver::UINode("GuideUI", "Close");
    ASSERT_TRUE(skip->activeSelf()) << "a replay can be skipped";
    ASSERT_TRUE(app.Touchable(skip));
    ASSERT_TRUE(app.Tap(skip));
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(30);
    EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"MenuUI"});
    EXPECT_EQ(GuideManager::Instance().Tutorial(), nullptr);
    EXPECT_EQ(app.host->world().Find("/Map_Tutorial"), nullptr);
    // The game plays on: a mode starts on its own board.
    ASSERT_TRUE(app.EnterMode("Modes/Classic"));
    EXPECT_NE(LevelManager::Instance().CurMap, nullptr);
}

TEST(TutorialE2E, EasysFirstEntryExplainsTheModeAndThenShowsTheQueuedOfflineNotice) {
    testsupport::TempDir work;
    AppConfig config;
    // Being offline is what puts the notice in the queue, so the test can see it wait its turn
    // behind the explanation.
    config.online = false;
    AppDriver app(work.path, config);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Easy"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("EasyGuideUI"); }, 60));
    engine::Node* close = AppDriver::UINode("EasyGuideUI", "Content/BG/Close");
    ASSERT_NE(close, nullptr);
    app.Frames(270);  // four and a half seconds
    EXPECT_FALSE(close->activeSelf()) << "read first: no way out yet";
    EXPECT_FALSE(AppDriver::Showing("MessageBoxUI")) << "the notice waits behind the explanation";
    // Together with the 270 frames before, this makes 310 frames or about 5.2 seconds, just past
    // the five seconds during which the explanation cannot be closed.
    app.Frames(40);
    ASSERT_TRUE(close->activeSelf());
    ASSERT_TRUE(app.Tap(close));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("MessageBoxUI"); }, 60));
    EXPECT_FALSE(AppDriver::Showing("EasyGuideUI"));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("MessageBoxUI", "BG/Yes"));
    app.Frames(30);
    EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"GameUI"});

    // Back on the menu, its Easy tip opens the same explanation, closable at once, with nothing behind it.
    ASSERT_TRUE(app.Tap("GameUI", "Pause"));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("PauseUI", "BG/Home"));
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(30);
    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Easy/Tip"));
    app.Frames(30);
    ASSERT_TRUE(AppDriver::Showing("EasyGuideUI"));
    // The pointer found at the first showing is used again, which relies on the view keeping its
    // nodes after it closes. Only about half a second has passed since the tap on the tip, far
    // less than the five-second wait of the first entry.
    EXPECT_TRUE(close->activeSelf());
    ASSERT_TRUE(app.Tap(close));
    app.Frames(30);
    EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"MenuUI"});
}

TEST(TutorialE2E, TheAddButtonBouncesAtEveryHintThatFindsNothingAndStopsWhenPressed) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    // A board without a pair, now and after one add.
    engine::PrefsStore::Current().SetString("Classic_key_CurNodeList", "1,2,3");
    ASSERT_TRUE(app.WaitForMenu());
    // Entering the mode loads the board stored above, so the seed has to be written before this
    // tap.
    ASSERT_TRUE(app.EnterMode("Modes/Classic"));
    EXPECT_NE(Bounce("GameUI", "NormalBtn/Add"), "TipBtns");
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
    app.Frames(10);
    EXPECT_EQ(Bounce("GameUI", "NormalBtn/Add"), "TipBtns");
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), 3) << "a hint that finds nothing is free";
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
    app.Frames(10);
    EXPECT_NE(Bounce("GameUI", "NormalBtn/Add"), "TipBtns") << "the press stops it";
    // The stored flag records that the button was pressed once, but it must not silence the
    // bounce: the last check expects it again with the flag already set.
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("_addBtnGuideFinish"), 1);
    app.Frames(60);
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
    app.Frames(10);
    EXPECT_EQ(Bounce("GameUI", "NormalBtn/Add"), "TipBtns") << "every fruitless hint bounces it again";
}

TEST(TutorialE2E, TheRefreshButtonBouncesUntilItHasOnceBeenPressedWhileBouncing) {
    testsupport::TempDir work;
    // The seed writes a board and marks its refresh as available, which is what makes the refresh
    // button show. It has to run before the mode is entered, and it runs in the first launch only.
    auto seed = [] {
        auto& store = engine::PrefsStore::Current();
        store.SetString("Dynamic_key_CurNodeList", "1,9,-2,-3,-4,-5,-6,-7,-8,5,6,7,5,6,7");
        store.SetInt("Dynamic_canMapRefresh", 1);
    };
    {
        AppDriver app(work.path);
        seed();
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode("Modes/Dynamic"));
        ASSERT_TRUE(AppDriver::UINode("GameUI", "NormalBtn/Refresh")->activeSelf());
        // Entering the mode is enough to start this bounce; unlike the add button, it needs no
        // fruitless hint first.
        EXPECT_EQ(Bounce("GameUI", "NormalBtn/Refresh"), "TipBtns");
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Refresh"));
        app.Frames(30);
        EXPECT_NE(Bounce("GameUI", "NormalBtn/Refresh"), "TipBtns");
        ASSERT_TRUE(AppDriver::Showing("DynamicRefreshUI"));
        // Closing the dialog without refreshing leaves the offer open. The second launch needs
        // that: a button that is shown but at rest proves that the guide ended, not the offer.
        ASSERT_TRUE(app.Tap("DynamicRefreshUI", "BG/Close"));
        app.Frames(30);
    }
    // Nothing is seeded this time, so both the board and the finished guide come from what the
    // first launch saved.
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Dynamic"));
    ASSERT_TRUE(AppDriver::UINode("GameUI", "NormalBtn/Refresh")->activeSelf()) << "still on offer";
    EXPECT_NE(Bounce("GameUI", "NormalBtn/Refresh"), "TipBtns") << "the guide is done for good";
}

}  // namespace
