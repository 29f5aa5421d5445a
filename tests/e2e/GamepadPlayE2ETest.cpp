// Plays the real application headless with a gamepad alone: the d-pad and the left stick move the button
// focus and the board cursor, A presses, X asks for a hint, B pauses, and the pause dialog is answered
// with the pad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/input/BoardCursor.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"
#include "support/BoardPicks.h"

namespace {

using engine::PadAxis;
using engine::PadButton;
using testsupport::AppDriver;
using testsupport::VisiblePair;

engine::Selectable* Focused(AppDriver& app) {
    return app.host->input().focus().focused();
}

// One step in a direction; odd steps use the stick, even ones the d-pad, so both take part.
void Move(AppDriver& app, int dx, int dy) {
    static int step = 0;
    if (++step % 2 == 0) {
        app.Pad(dx > 0   ? PadButton::DpadRight
                : dx < 0 ? PadButton::DpadLeft
                : dy > 0 ? PadButton::DpadDown
                         : PadButton::DpadUp);
    } else if (dx != 0) {
        app.Stick(PadAxis::LeftX, dx > 0 ? 1.0f : -1.0f);
    } else {
        app.Stick(PadAxis::LeftY, dy > 0 ? 1.0f : -1.0f);
    }
}

// Moves the focus onto the target as a player watching the focus mark would, then A.
bool PressWithPad(AppDriver& app, const std::string& screen, const std::string& path) {
    engine::Node* target = AppDriver::UINode(screen, path);
    EXPECT_NE(target, nullptr) << screen << ": " << path;
    if (!target) return false;
    for (int i = 0; i < 16; ++i) {
        engine::Selectable* cur = Focused(app);
        if (cur && cur->node() == target) {
            app.Pad(PadButton::A);
            return true;
        }
        if (!cur) {
            Move(app, 0, 1);  // the first move shows the focus
            continue;
        }
        const engine::Vec2 d = target->WorldRect().Center() - cur->node()->WorldRect().Center();  // y up
        if (std::fabs(d.y) >= std::fabs(d.x))
            Move(app, 0, d.y > 0 ? -1 : 1);
        else
            Move(app, d.x > 0 ? 1 : -1, 0);
    }
    ADD_FAILURE() << "the focus never reached " << path;
    return false;
}

// Moves the board cursor onto the node's cell, then A.
bool TapWithPad(AppDriver& app, NumNode* node) {
    BoardCursor* cursor = BoardCursor::Instance();
    for (int i = 0; i < 40; ++i) {
        const NodeIndex at = cursor->Cell();
        if (cursor->IsShown() && at == node->Index) {
            app.Frames(15);  // the row finishes scrolling into sight
            app.Pad(PadButton::A);
            app.Frames(3);
            return true;
        }
        if (!cursor->IsShown())
            Move(app, 1, 0);
        else if (at.x != node->Index.x)
            Move(app, 0, at.x < node->Index.x ? 1 : -1);
        else
            Move(app, at.y < node->Index.y ? 1 : -1, 0);
        app.Frames(2);
    }
    ADD_FAILURE() << "the cursor never reached " << node->Index.ToString();
    return false;
}

TEST(GamepadPlayE2E, ClassicPairHintAndPauseDialogWithThePadAlone) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    app.host->input().gamepad().Connected(0, "test pad");
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(60);

    ASSERT_TRUE(PressWithPad(app, "MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
    for (int round = 0; round < 3; ++round) {
        app.Frames(30);
        if (AppDriver::Showing("ModeTipUI")) {
            ASSERT_TRUE(PressWithPad(app, "ModeTipUI", "Panel/BG/Close"));
        }
        if (AppDriver::Showing("MessageBoxUI")) {
            ASSERT_TRUE(PressWithPad(app, "MessageBoxUI", "BG/Yes"));
        }
    }
    app.Frames(30);
    ASSERT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"GameUI"});
    ASSERT_EQ(LevelManager::Instance().GameMode, EGameMode::Classic);
    MapBase* map = LevelManager::Instance().CurMap;
    ASSERT_NE(map, nullptr);

    // A pair taken with the cursor and A.
    auto [a, b] = VisiblePair(app, map);
    ASSERT_NE(a, nullptr) << "a pair in sight";
    const int score = GameManager::Instance().CurScore.Value();
    ASSERT_TRUE(TapWithPad(app, a));
    EXPECT_TRUE(a->IsSelected());
    ASSERT_TRUE(TapWithPad(app, b));
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_GT(GameManager::Instance().CurScore.Value(), score);
    app.Frames(30);

    // X asks for a hint: one is spent.
    const int hints = PlayerData::Instance().GetPropNum(EPropType::Tip);
    ASSERT_GT(hints, 0);
    app.Pad(PadButton::X);
    app.Frames(30);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), hints - 1);

    // B pauses; the pad answers the dialog: back to the menu.
    app.Pad(PadButton::B);
    app.Frames(30);
    ASSERT_TRUE(AppDriver::Showing("PauseUI"));
    ASSERT_TRUE(PressWithPad(app, "PauseUI", "BG/Home"));
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_FALSE(AppDriver::Showing("GameUI"));
}

}  // namespace
