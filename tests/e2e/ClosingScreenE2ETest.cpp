// A dialog that is closing still shows while its panel shrinks away, but its buttons no longer answer: a
// second press during the close animation must not start what that button does on top of what the first
// press started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MapBase.h"
#include "board/Map_Survival.h"
#include "foundation/MDebug.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

std::vector<std::string> Showing() {
    return UIManager::Instance()->ShowingViews();
}

// The first cell of the column board that a finger could touch now.
engine::Node* TouchableSurvivalCell(AppDriver& app) {
    engine::Node* grid = engine::World::Current()->Find("/Map_Survival/MapGrid");
    if (!grid) return nullptr;
    std::vector<NumItem*> items;
    grid->GetComponentsInChildren(items, false);
    for (NumItem* item : items)
        if (app.Touchable(item->node())) return item->node();
    return nullptr;
}

// Found by the random-play soak: Home on the pause dialog, then Restart on the same dialog while it was
// still shrinking. The restart question opened over the menu and its Yes started the Survival game again
// under the menu; a mode picked on the menu then left the Survival cells on screen, and a tap on one of
// them reached the new board with an index it does not have.
TEST(ClosingScreenE2E, RestartPressedOnAPauseClosingForHomeStartsNoGameUnderTheMenu) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Survival"));
    LogCapture log;
    ASSERT_TRUE(app.Tap("GameUI", "Pause"));
    app.Frames(15);
    ASSERT_TRUE(app.Tap("PauseUI", "BG/Home"));
    app.Frames(8);
    ASSERT_TRUE(app.Showing("PauseUI")) << "the dialog is still shrinking";
    ASSERT_TRUE(app.Touchable(app.UINode("PauseUI", "BG/Restart")));
    ASSERT_TRUE(app.Tap("PauseUI", "BG/Restart"));
    app.Frames(6);
    if (app.Showing("MessageBoxUI")) app.Tap("MessageBoxUI", "BG/Yes");
    app.Frames(40);
    EXPECT_EQ(Showing(), std::vector<std::string>{"MenuUI"});
    EXPECT_FALSE(GameManager::Instance().IsPlaying());

    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Easy"));
    app.Frames(16);
    if (engine::Node* cell = TouchableSurvivalCell(app)) {
        ADD_FAILURE() << "a Survival cell is still on screen over the Easy board";
        app.Tap(cell);
        app.Frames(9);
    }
    EXPECT_EQ(log.Count("GetNeighbors"), 0);
    EXPECT_EQ(log.Count("index not exist!"), 0);
}

// Each pause button pressed, then another one on the same dialog during its close animation: the screens
// end as the first press alone leaves them.
TEST(ClosingScreenE2E, ASecondPauseButtonPressedWhileTheDialogClosesDoesNothing) {
    struct Case {
        const char* first;
        const char* late;
        std::vector<std::string> after;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"BG/Home", "BG/Restart", {"MenuUI"}, false},
        {"BG/Close", "BG/Home", {"GameUI"}, true},
        {"BG/Restart", "BG/Home", {"GameUI", "MessageBoxUI"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.late);
        testsupport::TempDir work;
        AppDriver app(work.path);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode("Modes/Easy"));
        ASSERT_TRUE(app.Tap("GameUI", "Pause"));
        app.Frames(30);
        ASSERT_TRUE(app.Tap("PauseUI", c.first));
        app.Frames(4);
        ASSERT_TRUE(app.Showing("PauseUI")) << "the dialog is still shrinking";
        app.Tap("PauseUI", c.late);
        app.Frames(60);
        EXPECT_EQ(Showing(), c.after);
        EXPECT_EQ(GameManager::Instance().IsPlaying(), c.playing);
    }
}

}  // namespace
