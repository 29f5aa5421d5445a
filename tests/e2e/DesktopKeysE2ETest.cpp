// Drives the real application headless with keys and pointer events only: H marks a pair, the marked cells
// are tapped and crossed out with their effects on the board, Ctrl+Z takes the pair back, Space copies the
// digits left to the end, and a window that loses its focus during a game shows the pause dialog at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapSaver.h"
#include "board/NumNode.h"
#include "engine/input/Keys.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/GameTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/input/ScrollSpeedControl.h"
#include "gameplay/screen/HintUI.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

MapBase* CurMap() {
    return LevelManager::Instance().CurMap;
}

// The board as the save writes it: the digit, negative when crossed out.
std::vector<int> Digits(const MapBase* map) {
    std::vector<int> out;
    for (const NumNode* n : map->NodeList) out.push_back(n->IsActive() ? n->Number() : -n->Number());
    return out;
}

int ActiveCount(const MapBase* map) {
    int n = 0;
    for (const NumNode* node : map->NodeList) n += node->IsActive() ? 1 : 0;
    return n;
}

void KeyCtrl(AppDriver& app, engine::Key key) {
    app.host->At(app.host->frameNumber() + 1, [key](engine::HeadlessHost& h) { h.Key(key, true); });
    app.Frame();
}

bool TapCell(AppDriver& app, NumNode* node) {
    EXPECT_NE(node->Item, nullptr) << "the cell is on screen";
    if (!node->Item) return false;
    EXPECT_TRUE(app.Touchable(NumItemNode(node->Item))) << "nothing covers the cell";
    return app.Tap(NumItemNode(node->Item));
}

// Menu to a board of the mode with only the game screen up.
bool EnterMode(AppDriver& app, const std::string& button) {
    return app.EnterMode(button);
}

TEST(DesktopKeysE2E, HintThenCtrlZThenSpacePlayTheBoardFromTheKeyboard) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    // Easy: an endless board with every prop button (the Classic levels have no undo).
    ASSERT_TRUE(EnterMode(app, "Modes/Easy"));
    MapBase* map = CurMap();
    PlayerData& props = PlayerData::Instance();
    const std::vector<int> dealt = Digits(map);
    const int tips = props.GetPropNum(EPropType::Tip);
    const int undos = props.GetPropNum(EPropType::Undo);
    ASSERT_GT(tips, 0);
    ASSERT_GT(undos, 0);

    // H: the hint marks a pair and costs one hint.
    app.Key(engine::Key::H);
    app.Frames(30);  // the board scrolls the pair into sight
    ASSERT_EQ(map->TipList.size(), 2u);
    NumNode* a = map->TipList[0];
    NumNode* b = map->TipList[1];
    EXPECT_TRUE(a->IsTip() && b->IsTip());
    EXPECT_TRUE(map->Judge(a, b));
    EXPECT_EQ(props.GetPropNum(EPropType::Tip), tips - 1);
    EXPECT_EQ(Digits(map), dealt);

    // The marked pair tapped: both crossed out, each under a crossing-out effect (the second 0.1 s later).
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    MapEffectManager* fx = MapEffectManager::Instance();
    ASSERT_NE(fx, nullptr) << "the board scene places the effects";
    app.Frames(8);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(ActiveCount(map), static_cast<int>(dealt.size()) - 2);
    EXPECT_EQ(fx->XiaochuPool().countActive(), 2);
    app.Frames(90);  // a crossing-out effect lasts a second, then goes back to its pool
    EXPECT_EQ(fx->XiaochuPool().countActive(), 0);
    const std::vector<int> merged = Digits(map);

    // Ctrl+Z: the pair comes back (a row the pair emptied comes back with it); Z alone does nothing.
    app.Key(engine::Key::Z);
    app.Frames(10);
    EXPECT_EQ(Digits(map), merged);
    EXPECT_EQ(props.GetPropNum(EPropType::Undo), undos);
    KeyCtrl(app, engine::Key::Z);
    app.Frames(80);
    EXPECT_EQ(Digits(map), dealt);
    EXPECT_EQ(props.GetPropNum(EPropType::Undo), undos - 1);

    // Space: the digits left are copied after the last one.
    const int before = static_cast<int>(map->NodeList.size());
    const int active = ActiveCount(map);
    app.Key(engine::Key::Space);
    app.Frames(90);
    ASSERT_EQ(static_cast<int>(map->NodeList.size()), before + active);
    std::vector<int> expected = dealt;
    for (int d : dealt)
        if (d > 0) expected.push_back(d);
    EXPECT_EQ(Digits(map), expected);
    EXPECT_EQ(props.GetPropNum(EPropType::Tip), tips - 1);
    EXPECT_TRUE(GameManager::Instance().IsPlaying());
}

// The newest toast's text, or empty.
std::string ToastText() {
    auto* hint = dynamic_cast<HintUI*>(UIManager::Instance()->GetGameUI(HintUI::NAME));
    if (!hint || hint->HintItems().empty()) return {};
    return hint->HintItems().front()->Txt_info->text();
}

float BadgeAlpha(const char* path) {
    engine::Node* n = AppDriver::UINode("GameUI", path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return -1;
    if (auto* img = n->GetComponent<engine::Image>()) return img->color().a;
    return n->GetComponent<engine::Text>()->color().a;
}

// A prop key that cannot act says why in a toast and changes nothing: Classic shows no undo, bomb or swap;
// on a fresh Easy board there is nothing to undo yet, and the greyed undo button's count is greyed too.
TEST(DesktopKeysE2E, PropKeysThatCannotActSaySoAndChangeNothing) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    const struct {
        engine::Key key;
        bool ctrl;
        const char* toast;
    } classic[] = {{engine::Key::U, false, "There is no undo in Classic."},
                   {engine::Key::Z, true, "There is no undo in Classic."},
                   {engine::Key::B, false, "There are no bombs in Classic."},
                   {engine::Key::S, false, "There is no swapping in Classic."}};
    const std::vector<int> dealt = Digits(CurMap());
    for (const auto& c : classic) {
        if (c.ctrl)
            KeyCtrl(app, c.key);
        else
            app.Key(c.key);
        app.Frames(5);
        EXPECT_EQ(ToastText(), c.toast);
        EXPECT_EQ(Digits(CurMap()), dealt);
        EXPECT_EQ(UIManager::Instance()->ShowingViews(), (std::vector<std::string>{"GameUI", "HintUI"}));
    }
    GameManager::Instance().BackToMenu();
    app.Frames(30);

    ASSERT_TRUE(EnterMode(app, "Modes/Easy"));
    const int undos = PlayerData::Instance().GetPropNum(EPropType::Undo);
    ASSERT_GT(undos, 0);
    EXPECT_LT(BadgeAlpha("NormalBtn/Undo/Badge"), 0.5f)
        << "nothing to undo: the count is greyed with its button";
    EXPECT_LT(BadgeAlpha("NormalBtn/TipGroup/UndoCount"), 0.5f);
    app.Key(engine::Key::U);
    app.Frames(5);
    EXPECT_EQ(ToastText(), "Nothing to undo yet.");
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Undo), undos);

    // After a pair is taken the undo button and its count light up.
    app.Key(engine::Key::H);
    app.Frames(30);
    ASSERT_EQ(CurMap()->TipList.size(), 2u);
    NumNode* a = CurMap()->TipList[0];
    NumNode* b = CurMap()->TipList[1];
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    app.Frames(10);
    EXPECT_FLOAT_EQ(BadgeAlpha("NormalBtn/Undo/Badge"), 1.0f);
    EXPECT_FLOAT_EQ(BadgeAlpha("NormalBtn/TipGroup/UndoCount"), 1.0f);
}

// A toast, even a three-line one, is nearly opaque and keeps clear of the menu's icon row, so it never covers
// a button a player may be about to press.
TEST(DesktopKeysE2E, AToastIsOpaqueAndKeepsClearOfTheMenuIcons) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    for (const char* text :
         {"No pairs left. Add more numbers!",
          "You're offline. You can keep playing, but points won't count until you're connected "
          "again."}) {
        CommonFunction::ShowHint(text);
        app.Frames(20);
        auto* hint = dynamic_cast<HintUI*>(UIManager::Instance()->GetGameUI(HintUI::NAME));
        ASSERT_TRUE(hint && !hint->HintItems().empty());
        HintItem* toast = hint->HintItems().front();
        EXPECT_GE(toast->Img_BG->color().a * 0.96f, 0.9f)
            << "the background's colour times the picture's opacity";
        const engine::Rect box = toast->Img_BG->node()->WorldRect();
        for (const char* icon : {"Bottom/Rank", "Bottom/Setting", "Bottom/LeaderBoard", "Bottom/Achieve"}) {
            const engine::Rect r = AppDriver::UINode("MenuUI", icon)->WorldRect();
            EXPECT_GE(box.y, r.y + r.h) << text << " over " << icon;
        }
    }
}

// A pair's points count up on the score instead of jumping, and land exactly on the board's record.
TEST(DesktopKeysE2E, TheScoreCountsUpToItsNewValue) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Easy"));
    MapBase* map = CurMap();
    app.Key(engine::Key::H);
    app.Frames(30);
    ASSERT_EQ(map->TipList.size(), 2u);
    NumNode* a = map->TipList[0];
    NumNode* b = map->TipList[1];
    const int before = map->GetMapSaver()->CurScore.Value();
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    const int after = map->GetMapSaver()->CurScore.Value();
    ASSERT_GT(after, before) << "the pair scored";
    app.Frames(2);
    const int midway = std::stoi(AppDriver::TextAt("GameUI", "Score"));
    EXPECT_GE(midway, before);
    EXPECT_LT(midway, after) << "two frames in, the score is still counting";
    app.Frames(30);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "Score"), std::to_string(after));
}

// Two digits tapped that are no pair: both shake for a moment, come back to rest, and neither stays selected.
TEST(DesktopKeysE2E, AWrongPairShakesBothDigitsAndClearsTheSelection) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Easy"));
    MapBase* map = CurMap();
    NumNode *a = nullptr, *b = nullptr;
    for (size_t i = 0; i < map->NodeList.size() && !a; ++i)
        for (size_t j = i + 1; j < map->NodeList.size() && j < 18; ++j)
            if (map->NodeList[i]->Item && map->NodeList[j]->Item &&
                !map->Judge(map->NodeList[i], map->NodeList[j])) {
                a = map->NodeList[i];
                b = map->NodeList[j];
                break;
            }
    ASSERT_TRUE(a && b) << "a dealt board has two digits in sight that are no pair";
    auto* viewA = dynamic_cast<NumItem*>(a->Item);
    auto* viewB = dynamic_cast<NumItem*>(b->Item);
    ASSERT_TRUE(viewA && viewB);
    const engine::Vec2 restA = viewA->NumNodeView->rect().anchoredPosition();
    const std::vector<int> dealt = Digits(map);
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    app.Frames(4);
    EXPECT_TRUE(viewA->Shaking() && viewB->Shaking());
    EXPECT_NE(viewA->NumNodeView->rect().anchoredPosition().x, restA.x)
        << "the digit is off its rest mid-shake";
    EXPECT_FALSE(a->IsSelected() || b->IsSelected());
    app.Frames(30);
    EXPECT_FALSE(viewA->Shaking() || viewB->Shaking());
    EXPECT_FLOAT_EQ(viewA->NumNodeView->rect().anchoredPosition().x, restA.x);
    EXPECT_EQ(Digits(map), dealt);
    EXPECT_FALSE(a->IsSelected() || b->IsSelected());
}

TEST(DesktopKeysE2E, FocusLostDuringAGameOpensThePauseDialogAtOnce) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    // Outside a game the window may lose its focus freely.
    app.host->Signal(engine::LifecycleEvent::FocusLost);
    app.Frames(20);
    EXPECT_FALSE(AppDriver::Showing("PauseUI"));
    app.host->Signal(engine::LifecycleEvent::FocusGained);
    app.Frames(5);

    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    app.host->Signal(engine::LifecycleEvent::FocusLost);
    app.Frames(20);
    EXPECT_TRUE(AppDriver::Showing("PauseUI"));
    EXPECT_TRUE(GameManager::Instance().IsPause());
    // Keys of the board wait while the dialog is up.
    const std::vector<int> board = Digits(CurMap());
    app.Key(engine::Key::Space);
    app.Frames(30);
    EXPECT_EQ(Digits(CurMap()), board);
    app.host->Signal(engine::LifecycleEvent::FocusGained);
    app.Frames(20);
    EXPECT_TRUE(AppDriver::Showing("PauseUI"));
}

}  // namespace
