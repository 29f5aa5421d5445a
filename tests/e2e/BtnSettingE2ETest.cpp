// The scroll-stick placement screen in the real application: opened from the menu it shows the board and
// hides the menu, a drag of the knob copy and Save store the place and the switch for the next start, Reset
// returns the knob to the default corner, and opened from a game it leaves the board and the menu alone.
#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/input/ScrollSpeedControl.h"
#include "support/AppDriver.h"
#include "support/ResourceTree.h"

namespace {

using testsupport::AppDriver;

// A missing board or CanvasGroup gives -1, which matches neither the 0 nor the 1 the tests expect,
// so it can't pass for a hidden board.
float BoardAlpha() {
    engine::Node* board = engine::World::Current()->Find("/Map_Classic");
    engine::CanvasGroup* g = board ? board->GetComponent<engine::CanvasGroup>() : nullptr;
    return g ? g->alpha() : -1.0f;
}

// The place is in the knob's own anchored units, where y grows upwards, not in screen pixels. It
// can be read only while the screen's node exists; otherwise the result is (-1, -1), which no
// check expects.
engine::Vec2 KnobPos() {
    engine::Node* n = AppDriver::UINode("BtnSettingUI", "SlideBtnGroup/target");
    return n ? n->rect().anchoredPosition() : engine::Vec2{-1, -1};
}

// A node that isn't found also reads as off, so a false says most beside a true for the other
// toggle. A node that is found must carry a Toggle.
bool IsOn(const char* toggle) {
    engine::Node* n = AppDriver::UINode("BtnSettingUI", toggle);
    return n && n->GetComponent<engine::Toggle>()->isOn();
}

// The flag goes to the screen as its opening argument and decides what happens to the board and
// the menu. The 30 frames let the opening finish before anything is read or pressed.
void Open(AppDriver& app, bool inGame) {
    UIManager::Instance()->ShowGameUI("BtnSettingUI", {inGame});
    app.Frames(30);
}

// Presses the knob's centre, pulls it by (dx, dy) screen pixels in small steps and lets go.
void DragKnob(AppDriver& app, float dx, float dy) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    engine::Node* knob = AppDriver::UINode("BtnSettingUI", "SlideBtnGroup/target");
    ASSERT_NE(knob, nullptr);
    const engine::Vec2 p = app.host->world().WorldToScreen(knob->WorldRect().Center());
    app.host->PointerDown(p.x, p.y);
    app.Frame();
    // Each step gets its own frame, so the knob sees a gradual drag: with dx = -200 the pointer
    // goes to -20, -40 and so on to -200. The release then comes at the last point and adds no
    // movement.
    for (int i = 1; i <= 10; ++i) {
        app.host->PointerMove(p.x + dx * i / 10, p.y + dy * i / 10);
        app.Frame();
    }
    app.host->PointerUp(p.x + dx, p.y + dy);
    app.Frame();
}

TEST(BtnSettingE2E, PlaceAndSwitchAreSavedFromTheMenuAndKeptForTheNextStart) {
    // Declared outside both blocks so that the two starts share one save directory; the first
    // application is destroyed before the second is created.
    testsupport::TempDir dir;
    {
        AppDriver app(dir.path);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_NE(ScrollSpeedControl::Instance(), nullptr);
        EXPECT_EQ(BoardAlpha(), 0.0f) << "no board behind the menu";
        Open(app, false);
        EXPECT_TRUE(AppDriver::Showing("BtnSettingUI"));
        EXPECT_FALSE(AppDriver::Showing("MenuUI"));
        EXPECT_EQ(BoardAlpha(), 1.0f) << "the board shows behind the placement screen";
        EXPECT_EQ(KnobPos(), (engine::Vec2{-110, 300})) << "a fresh install starts in the right-hand corner";
        EXPECT_FALSE(IsOn("SlideBtn"));
        EXPECT_TRUE(IsOn("Scroll"));

        DragKnob(app, -200, -300);  // left and up on the screen
        // From (-110, 300), the pull of (-200, -300) pixels gives -110 - 200 = -310 and 300 + 300
        // = 600: screen y grows downwards, anchored y upwards.
        EXPECT_NEAR(KnobPos().x, -310, 1.0f);
        EXPECT_NEAR(KnobPos().y, 600, 1.0f);
        app.Frames(5);
        EXPECT_NEAR(KnobPos().y, 600, 1.0f) << "the copy stays where it was let go";

        ASSERT_TRUE(app.Tap("BtnSettingUI", "SlideBtn"));
        app.Frames(2);
        EXPECT_TRUE(IsOn("SlideBtn"));
        EXPECT_FALSE(IsOn("Scroll")) << "the two choices exclude each other";

        // Taken before Save, because Save closes the screen that KnobPos reads.
        const engine::Vec2 placed = KnobPos();
        ASSERT_TRUE(app.Tap("BtnSettingUI", "Save"));
        app.Frames(30);
        EXPECT_FALSE(AppDriver::Showing("BtnSettingUI"));
        EXPECT_TRUE(AppDriver::Showing("MenuUI")) << "back to the menu";
        EXPECT_EQ(BoardAlpha(), 0.0f) << "the board is hidden again";
        EXPECT_TRUE(ScrollSpeedControl::IsOpenScrollBtn());
        auto& prefs = engine::PrefsStore::Current();
        // The store keeps whole numbers, cut towards zero, so -309.6 would be kept as -309. The
        // default of 0 can't match a place near (-310, 600), so a key that was never written fails
        // here.
        EXPECT_EQ(prefs.GetInt("key__btnLocateAnchorX", 0), static_cast<int>(placed.x));
        EXPECT_EQ(prefs.GetInt("key__btnLocateAnchorY", 0), static_cast<int>(placed.y));
        EXPECT_EQ(ScrollSpeedControl::Instance()->AnchorPosition(),
                  (engine::Vec2{static_cast<float>(static_cast<int>(placed.x)),
                                static_cast<float>(static_cast<int>(placed.y))}));
    }
    {
        AppDriver app(dir.path);
        ASSERT_TRUE(app.WaitForMenu());
        Open(app, false);
        EXPECT_NEAR(KnobPos().x, -310, 1.0f) << "opens at the saved place";
        EXPECT_NEAR(KnobPos().y, 600, 1.0f);
        EXPECT_TRUE(IsOn("SlideBtn"));
        EXPECT_FALSE(IsOn("Scroll"));

        ASSERT_TRUE(app.Tap("BtnSettingUI", "SlideBtnGroup/Reset"));
        app.Frames(2);
        EXPECT_EQ(KnobPos(), (engine::Vec2{-110, 300})) << "Reset goes back to the right-hand corner";
        ASSERT_TRUE(app.Tap("BtnSettingUI", "Scroll"));
        app.Frames(2);
        EXPECT_FALSE(IsOn("SlideBtn"));
        ASSERT_TRUE(app.Tap("BtnSettingUI", "Save"));
        app.Frames(30);
        EXPECT_FALSE(ScrollSpeedControl::IsOpenScrollBtn());
        // An exact comparison works because the default corner has whole coordinates, which the
        // cut to integers leaves unchanged.
        EXPECT_EQ(ScrollSpeedControl::Instance()->AnchorPosition(), (engine::Vec2{-110, 300}));
        EXPECT_TRUE(AppDriver::Showing("MenuUI"));
    }
}

TEST(BtnSettingE2E, OpenedFromAGameItLeavesTheBoardAndTheMenuAlone) {
    testsupport::TempDir dir;
    AppDriver app(dir.path);
    ASSERT_TRUE(app.WaitForMenu());
    // As during a game: the menu closed and the board shown.
    UIManager::Instance()->CloseGameUI("MenuUI");
    // No game is started here, so the alpha is set by hand. It has to be 1 beforehand for the last
    // check to tell a board left alone from one hidden on Save, as happens when opened from the
    // menu.
    engine::World::Current()->Find("/Map_Classic")->GetComponent<engine::CanvasGroup>()->SetAlpha(1.0f);
    app.Frames(30);
    Open(app, true);
    EXPECT_TRUE(AppDriver::Showing("BtnSettingUI"));
    ASSERT_TRUE(app.Tap("BtnSettingUI", "SlideBtn"));
    ASSERT_TRUE(app.Tap("BtnSettingUI", "Save"));
    app.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("BtnSettingUI"));
    EXPECT_TRUE(ScrollSpeedControl::IsOpenScrollBtn());
    EXPECT_EQ(BoardAlpha(), 1.0f) << "the game's board stays shown";
    EXPECT_FALSE(AppDriver::Showing("MenuUI")) << "no menu over the game";
}

}  // namespace
