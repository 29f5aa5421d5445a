// Plays the real application headless with key events only: arrows and Return pick Classic on the menu and
// answer the first-entry notices, the board cursor merges pairs read off the board, Escape pauses, and the
// pause dialog's Home button is reached with arrows and pressed with Return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keys.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/input/BoardCursor.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"
#include "support/BoardPicks.h"

namespace {

using engine::Key;
using testsupport::AppDriver;
using testsupport::VisiblePair;

engine::Selectable* Focused(AppDriver& app) {
    return app.host->input().focus().focused();
}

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
            const engine::Vec2 off =
                frame->WorldRect().Center() - NumItemNode(node->Item)->WorldRect().Center();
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

TEST(KeyboardPlayE2E, MenuToClassicPairsAndPauseToMenuWithKeysOnly) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(60);  // the menu finishes coming in

    ASSERT_TRUE(PressWithArrows(app, "MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
    for (int round = 0; round < 3; ++round) {
        app.Frames(30);
        if (AppDriver::Showing("ModeTipUI")) {
            ASSERT_TRUE(PressWithArrows(app, "ModeTipUI", "Panel/BG/Close"));
        }
        if (AppDriver::Showing("MessageBoxUI")) {
            ASSERT_TRUE(PressWithArrows(app, "MessageBoxUI", "BG/Yes"));
        }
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
    EXPECT_NE(Focused(app)->node()->Find("KeyFocusMark"), nullptr)
        << "the focus mark is on the dialog button";
    ASSERT_TRUE(PressWithArrows(app, "PauseUI", "BG/Home"));
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_FALSE(AppDriver::Showing("GameUI"));
    EXPECT_FALSE(BoardCursor::BoardOwnsKeys());
    app.Frames(30);
    app.Key(Key::Tab);
    ASSERT_NE(Focused(app), nullptr) << "back on the menu the buttons take the keys again";
    EXPECT_TRUE(Focused(app)->node()->IsChildOf(UIManager::Instance()->GetUITree("MenuUI")));
}

// The cursor's edges on an endless board, and Return through the bomb and swap routes.
TEST(KeyboardPlayE2E, CursorStaysOnTheDigitsAndReturnAimsTheBombAndPicksTheSwap) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));  // every prop button
    MapBase* map = LevelManager::Instance().CurMap;
    BoardCursor* cursor = BoardCursor::Instance();
    const int count = static_cast<int>(map->NodeList.size());
    ASSERT_GT(count, 10);
    auto index = [cursor] { return NodeIndex::SwitchIndex(cursor->Cell()); };

    app.Key(Key::Up);
    ASSERT_TRUE(cursor->IsShown());
    EXPECT_EQ(index(), 0) << "the first key shows the cursor on the first cell in sight";
    struct Step {
        Key key;
        int times;
        int expect;
    };
    const int last = count - 1;
    // The last row in the second column, or the last digit when that row is too short.
    const int bottom = std::min(last / 9 * 9 + 1, last);
    const Step steps[] = {
        {Key::Up, 2, 0},                               // nothing above the first row
        {Key::Left, 2, 0},                             // nor before the first digit
        {Key::Right, 1, 1},      {Key::Right, 9, 10},  // the end of a row leads on to the next one
        {Key::Down, 40, bottom},                       // down to the last row, never past the digits
        {Key::Right, 20, last},                        // nothing after the last digit
        {Key::Down, 2, last},    {Key::Up, 1, last - 9},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i) app.Key(s.key);
        EXPECT_EQ(index(), s.expect) << "key " << static_cast<int>(s.key) << " x" << s.times;
    }
    app.Frames(20);
    NumNode* under = cursor->NodeUnder();
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under->Item, nullptr) << "the row came into sight";

    // The bomb: B aims it, Return puts its centre under the cursor, B sets it off there. A spare bomb and
    // swap keep the last one from being spent, which would open the reward wheel over the board.
    PlayerData::Instance().ChangeProp(EPropType::Boom, 1);
    PlayerData::Instance().ChangeProp(EPropType::Swap, 1);
    const int bombs = PlayerData::Instance().GetPropNum(EPropType::Boom);
    ASSERT_GT(bombs, 0);
    app.Key(Key::B);
    app.Frames(5);
    ASSERT_TRUE(BoomSelectHandler::Instance()->IsEnable());
    app.Key(Key::Return);
    EXPECT_EQ(BoomSelectHandler::Instance()->BoomCenter(), under);
    app.Key(Key::B);
    app.Frames(60);
    EXPECT_FALSE(BoomSelectHandler::Instance()->IsEnable());
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Boom), bombs - 1);

    // The swap: S, then Return on two digits next to each other.
    app.Key(Key::Up);
    app.Frames(20);
    while (cursor->NodeUnder() && !cursor->NodeUnder()->IsActive() &&
           index() < static_cast<int>(map->NodeList.size()) - 1)
        app.Key(Key::Right);
    NumNode* first = cursor->NodeUnder();
    ASSERT_TRUE(first && first->IsActive());
    app.Key(Key::Right);
    while (cursor->NodeUnder() && !cursor->NodeUnder()->IsActive() &&
           index() < static_cast<int>(map->NodeList.size()) - 1)
        app.Key(Key::Right);
    NumNode* second = cursor->NodeUnder();
    ASSERT_TRUE(second && second->IsActive() && second != first);
    app.Frames(20);
    const int a = first->Number(), b = second->Number();
    const int swaps = PlayerData::Instance().GetPropNum(EPropType::Swap);
    ASSERT_GT(swaps, 0);
    app.Key(Key::S);
    app.Frames(5);
    for (NumNode* pick : {first, second}) {
        while (NodeIndex::SwitchIndex(cursor->Cell()) != NodeIndex::SwitchIndex(pick->Index))
            app.Key(NodeIndex::SwitchIndex(cursor->Cell()) < NodeIndex::SwitchIndex(pick->Index) ? Key::Right
                                                                                                 : Key::Left);
        app.Frames(20);
        app.Key(Key::Return);
        app.Frames(3);
    }
    app.Frames(60);
    EXPECT_EQ(first->Number(), b);
    EXPECT_EQ(second->Number(), a);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Swap), swaps - 1);
}

}  // namespace

// A dialog over the game takes the keys: the game's shortcuts behind it do nothing until it closes.
TEST(KeyboardPlayE2E, GameShortcutsDoNothingWhileADialogIsOpen) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));  // the add button is there
    MapBase* map = LevelManager::Instance().CurMap;
    const size_t cells = map->NodeList.size();

    ASSERT_TRUE(ScreenCalls::ShowMessageBox("1002", {}, {}, {}, {}, true));
    app.Frames(30);
    ASSERT_TRUE(AppDriver::Showing("MessageBoxUI"));
    engine::Node* yes = AppDriver::UINode("MessageBoxUI", "BG/Yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_FLOAT_EQ(yes->rect().anchoredPosition().x, 0.0f) << "a lone button is centred in the box";
    for (Key key : {Key::Space, Key::Space, Key::Space, Key::A, Key::H, Key::U, Key::B, Key::S, Key::Up}) {
        app.Key(key);
        app.Frames(5);
    }
    EXPECT_EQ(map->NodeList.size(), cells) << "no numbers were added behind the dialog";
    EXPECT_FALSE(BoardCursor::Instance()->IsShown());
    EXPECT_FALSE(BoomSelectHandler::Instance() && BoomSelectHandler::Instance()->IsEnable());
    EXPECT_TRUE(AppDriver::Showing("MessageBoxUI"));

    ASSERT_TRUE(app.Tap("MessageBoxUI", "BG/Yes"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("MessageBoxUI"); }, 60));
    app.Frames(10);
    app.Key(Key::Space);
    ASSERT_TRUE(app.RunUntil([&] { return map->NodeList.size() > cells; }, 60))
        << "with the dialog gone Space adds numbers again";
}
