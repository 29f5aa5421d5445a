// Plays the real application headless with key events only: arrows and Return pick Classic on the menu and
// answer the first-entry notices, the board cursor merges pairs read off the board, Escape pauses, and the
// pause dialog's Home button is reached with arrows and pressed with Return.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keys.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/BoardCursor.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using engine::Key;
using testsupport::AppDriver;

engine::Selectable* Focused(AppDriver& app) { return app.host->input().focus().focused(); }

// Presses arrows towards the target as a player watching the focus mark would, then Return.
bool PressWithArrows(AppDriver& app, const std::string& screen, const std::string& path) {
    engine::Node* target = AppDriver::UINode(screen, path);
    EXPECT_NE(target, nullptr) << screen << ": " << path;
    if (!target) return false;
    for (int i = 0; i < 16; ++i) {
        engine::Selectable* cur = Focused(app);
        if (cur && cur->node() == target) {
            EXPECT_TRUE(cur->IsHighlighted());
            app.Key(Key::Return);
            return true;
        }
        if (!cur) {
            app.Key(Key::Down);  // the first key shows the focus
            continue;
        }
        const engine::Vec2 d = target->WorldRect().Center() - cur->node()->WorldRect().Center();  // y up
        if (std::fabs(d.y) >= std::fabs(d.x))
            app.Key(d.y > 0 ? Key::Up : Key::Down);
        else
            app.Key(d.x > 0 ? Key::Right : Key::Left);
    }
    ADD_FAILURE() << "the focus never reached " << path;
    return false;
}

// Moves the board cursor onto the node's cell with the arrows, then Return.
bool TapWithCursor(AppDriver& app, NumNode* node) {
    BoardCursor* cursor = BoardCursor::Instance();
    for (int i = 0; i < 40; ++i) {
        const NodeIndex at = cursor->Cell();
        if (cursor->IsShown() && at == node->Index) {
            app.Frames(15);  // the row finishes scrolling into sight
            engine::Node* frame = cursor->Frame;
            EXPECT_TRUE(frame->activeInHierarchy()) << "the cursor frame is drawn";
            const engine::Vec2 off = frame->WorldRect().Center() - NumItemNode(node->Item)->WorldRect().Center();
            EXPECT_LT(std::fabs(off.x) + std::fabs(off.y), 1.0f) << "the frame sits over the cell";
            app.Key(Key::Return);
            app.Frames(3);
            return true;
        }
        if (!cursor->IsShown())
            app.Key(Key::Right);
        else if (at.x != node->Index.x)
            app.Key(at.x < node->Index.x ? Key::Down : Key::Up);
        else
            app.Key(at.y < node->Index.y ? Key::Right : Key::Left);
        app.Frames(2);
    }
    ADD_FAILURE() << "the cursor never reached " << node->Index.ToString();
    return false;
}

// A pair the player can see on the board.
std::pair<NumNode*, NumNode*> VisiblePair(AppDriver& app, MapBase* map) {
    auto inSight = [&app](NumNode* n) { return n->IsActive() && n->Item && app.Touchable(NumItemNode(n->Item)); };
    for (NumNode* a : map->NodeList)
        for (NumNode* b : map->NodeList)
            if (a != b && inSight(a) && inSight(b) && map->Judge(a, b)) return {a, b};
    return {nullptr, nullptr};
}

TEST(KeyboardPlayE2E, MenuToClassicPairsAndPauseToMenuWithKeysOnly) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(60);  // the menu finishes coming in

    ASSERT_TRUE(PressWithArrows(app, "MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
    for (int round = 0; round < 3; ++round) {
        app.Frames(30);
        if (AppDriver::Showing("ModeTipUI")) ASSERT_TRUE(PressWithArrows(app, "ModeTipUI", "Panel/BG/Close"));
        if (AppDriver::Showing("MessageBoxUI")) ASSERT_TRUE(PressWithArrows(app, "MessageBoxUI", "BG/Yes"));
    }
    app.Frames(30);
    ASSERT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"GameUI"});
    ASSERT_TRUE(GameManager::Instance().IsPlaying());
    ASSERT_EQ(LevelManager::Instance().GameMode, EGameMode::Classic);
    MapBase* map = LevelManager::Instance().CurMap;
    ASSERT_NE(map, nullptr);
    BoardCursor* cursor = BoardCursor::Instance();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->IsShown()) << "no cursor before an arrow key";

    for (int pair = 0; pair < 2; ++pair) {
        auto [a, b] = VisiblePair(app, map);
        ASSERT_NE(a, nullptr) << "a pair in sight";
        const int score = GameManager::Instance().CurScore.Value();
        ASSERT_TRUE(TapWithCursor(app, a));
        EXPECT_TRUE(a->IsSelected()) << "Return picked the first digit";
        EXPECT_EQ(Focused(app), nullptr) << "the arrows moved the cursor, not a button focus";
        ASSERT_TRUE(TapWithCursor(app, b));
        EXPECT_FALSE(a->IsActive());
        EXPECT_FALSE(b->IsActive());
        EXPECT_GT(GameManager::Instance().CurScore.Value(), score);
        app.Frames(30);
    }

    // Escape pauses; the dialog's buttons take the arrows, the veiled game screen's do not.
    app.Key(Key::Escape);
    app.Frames(30);
    ASSERT_TRUE(AppDriver::Showing("PauseUI"));
    EXPECT_FALSE(cursor->IsShown());
    EXPECT_FALSE(cursor->Frame->activeInHierarchy());
    app.Key(Key::Down);
    ASSERT_NE(Focused(app), nullptr);
    EXPECT_TRUE(Focused(app)->node()->IsChildOf(UIManager::Instance()->GetUITree("PauseUI")));
    EXPECT_NE(Focused(app)->node()->Find("KeyFocusMark"), nullptr) << "the focus mark is on the dialog button";
    ASSERT_TRUE(PressWithArrows(app, "PauseUI", "BG/Home"));
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_FALSE(AppDriver::Showing("GameUI"));
    EXPECT_FALSE(BoardCursor::BoardOwnsKeys());
    app.Frames(30);
    app.Key(Key::Tab);
    ASSERT_NE(Focused(app), nullptr) << "back on the menu the buttons take the keys again";
    EXPECT_TRUE(Focused(app)->node()->IsChildOf(UIManager::Instance()->GetUITree("MenuUI")));
}

}  // namespace
