// The board's effects in the real theme scenes: an effect of a cell on the board's edge is drawn past the
// board's mask but never over the bars, an effect moves with the rows it belongs to, and a won board
// sparkles under its results, which open on the frame of the win behind a veil that fades in; leaving the
// board during the sparkles (restart, home, the next level) leaves no effect on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/ui/Canvas.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

MapBase* CurMap() {
    return LevelManager::Instance().CurMap;
}

engine::Node* SceneNode(const char* path) {
    return engine::World::Current()->Find(path);
}

engine::Node* CellNode(int index) {
    NumNode* n = CurMap()->NodeList.at(index);
    return n->Item ? NumItemNode(n->Item) : nullptr;
}

// Where the renderer lets a node draw: the intersection of the rectangles of the masks above it.
engine::Rect DrawnBounds(engine::Node* n) {
    engine::Rect r = n->WorldRect();
    for (engine::Node* p = n->parent(); p; p = p->parent())
        if (auto* m = p->GetComponent<engine::RectMask>(); m && m->enabled()) r = r.Intersect(p->WorldRect());
    return r;
}

// The effect copies on screen, of every kind.
int EffectsOnScreen() {
    engine::Node* effects = SceneNode("/Map_Top/FxClip/Effects");
    EXPECT_NE(effects, nullptr);
    int n = 0;
    if (effects)
        for (auto& c : effects->children()) n += c->activeInHierarchy() ? 1 : 0;
    return n;
}

// The copy the last call put on screen (the newest active child of the pool's kind).
engine::Node* Shown(const EffectPool& pool) {
    return pool.Active().empty() ? nullptr : pool.Active().back();
}

TEST(BoardEffectsE2E, EffectsOfEdgeCellsReachPastTheBoardMaskButNotOverTheBars) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));  // 27 digits: three full rows of nine
    MapEffectManager* fx = MapEffectManager::Instance();
    ASSERT_NE(fx, nullptr);
    const engine::Rect board = SceneNode("/Map_Top/Mask")->WorldRect();
    const engine::Rect top = AppDriver::UINode("GameUI", "TopBar")->WorldRect();
    const engine::Rect bottom = AppDriver::UINode("GameUI", "BottomBar")->WorldRect();

    enum Side { Left, Right, Top };
    struct Case {
        const char* name;
        int cell;
        bool blast;  // the bomb's explosion, else a crossing out
        Side side;   // the board edge the cell stands on
    };
    const Case cases[] = {
        {"crossing out, first column", 9, false, Left},  {"crossing out, last column", 17, false, Right},
        {"crossing out, first row", 4, false, Top},      {"explosion, top left corner", 0, true, Left},
        {"explosion, top right corner", 8, true, Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* cell = CellNode(c.cell);
        ASSERT_NE(cell, nullptr);
        EffectPool& pool = c.blast ? fx->BaozhaPool() : fx->XiaochuPool();
        if (c.blast)
            fx->ShowBaoZha(cell);
        else
            fx->ShowXiaoChu(cell, 0);
        app.Frames(33);  // grown to its full size
        engine::Node* shown = Shown(pool);
        ASSERT_NE(shown, nullptr);
        const engine::Rect drawn = DrawnBounds(shown);
        switch (c.side) {
            case Left:
                EXPECT_LT(drawn.x, board.x - 4) << "drawn past the board's left edge";
                break;
            case Right:
                EXPECT_GT(drawn.x + drawn.w, board.x + board.w + 4) << "past the right edge";
                break;
            case Top:
                EXPECT_GT(drawn.y + drawn.h, board.y + board.h + 4) << "past the top edge";
                break;
        }
        // Never over the bars (world y grows upwards).
        EXPECT_LE(drawn.y + drawn.h, top.y + 0.5f);
        EXPECT_GE(drawn.y, bottom.y + bottom.h - 0.5f);
        if (!c.blast) {
            // The crossing-out ring of an edge cell stays whole: the circle it turns in is inside the clip.
            const engine::Vec2 centre = shown->WorldRect().Center();
            const float radius = shown->rect().sizeDelta().x * shown->rect().localScale().x / 2;
            const engine::Rect clip = DrawnBounds(shown->parent());
            EXPECT_TRUE(clip.Contains({centre.x - radius, centre.y - radius}) &&
                        clip.Contains({centre.x + radius, centre.y + radius}))
                << "a ring of radius " << radius << " at " << centre.x << "," << centre.y;
        }
        app.Frames(40);
        EXPECT_EQ(pool.countActive(), 0);
    }

    // An effect moves with the rows while it plays.
    engine::Node* content = SceneNode("/Map_Classic/Scroll View/Viewport/Content");
    ASSERT_NE(content, nullptr);
    fx->ShowXiaoChu(CellNode(13), 0);
    app.Frame();
    engine::Node* ring = Shown(fx->XiaochuPool());
    ASSERT_NE(ring, nullptr);
    const float ringAt = ring->WorldRect().Center().y;
    const float offset = ringAt - content->WorldRect().Center().y;
    const engine::Vec2 at = content->rect().anchoredPosition();
    content->rect().SetAnchoredPosition({at.x, at.y + 40});
    app.Frame();
    EXPECT_GT(ring->WorldRect().Center().y - ringAt, 1.0f) << "the ring rose with the rows";
    EXPECT_NEAR(ring->WorldRect().Center().y - content->WorldRect().Center().y, offset, 0.5f);
    EXPECT_NEAR(ring->WorldRect().Center().y, CellNode(13)->WorldRect().Center().y, 0.5f)
        << "and is still over its cell";
}

void TapNode(AppDriver& app, NumNode* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->Item, nullptr) << "the cell is on screen";
    app.Tap(NumItemNode(node->Item));
}

TEST(BoardEffectsE2E, AWonBoardSparklesUnderItsResultsAndLeavingCutsTheSparklesShort) {
    struct Case {
        const char* name;
        const char* modeButton;
        const char* boardKey;
        const char* results;
        std::function<void(AppDriver&)> leave;  // during the sparkles; none: they run out by themselves
    };
    const Case cases[] = {
        {"restart", "Modes/Dynamic", "Dynamic_key_CurNodeList", "GameWinUI",
         [](AppDriver&) { GameManager::Instance().RestartGame(); }},
        {"home", "Modes/Easy", "Easy_key_CurNodeList", "GameWinUI",
         [](AppDriver&) { GameManager::Instance().BackToMenu(); }},
        {"next level", "Modes/Classic", "Classic_key_CurNodeList", "LevelWinUI", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir work;
        AppDriver app(work.path);
        engine::PrefsStore::Current().SetString(c.boardKey, "5,5");
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode(c.modeButton));
        MapEffectManager* fx = MapEffectManager::Instance();
        ASSERT_NE(fx, nullptr);
        TapNode(app, CurMap()->NodeList[0]);
        app.Frames(3);
        ASSERT_EQ(fx->SparklePool().countActive(), 0) << "no sparkles before the win";
        TapNode(app, CurMap()->NodeList[1]);
        // The results open on the frame of the win, with the first sparkles already on the board.
        EXPECT_TRUE(AppDriver::Showing(c.results));
        EXPECT_GT(fx->SparklePool().countActive(), 0);
        // Its veil is still fading in, yet it stops taps on the game screen from the first frame.
        EXPECT_FALSE(app.Touchable(AppDriver::UINode("GameUI", "NormalBtn/Add")));
        app.Frames(12);
        EXPECT_GT(fx->SparklePool().countActive(), 3) << "the sweep goes on up the board";
        if (c.leave) {
            c.leave(app);
            app.Frame();
            EXPECT_EQ(EffectsOnScreen(), 0) << "cut short: nothing is left on the next board or the menu";
            app.Frames(60);  // and no sparkle still waiting for its turn comes up later
            EXPECT_EQ(EffectsOnScreen(), 0);
            continue;
        }
        // Over well before the level banner goes and the next level is dealt.
        app.Frames(static_cast<int>(std::ceil(MapEffectManager::WIN_TIME * 60)));
        EXPECT_EQ(fx->SparklePool().countActive(), 0);
        EXPECT_TRUE(AppDriver::Showing(c.results));
        ASSERT_TRUE(app.RunUntil([&] { return !AppDriver::Showing(c.results); }, 200));
        app.Frames(5);
        EXPECT_EQ(EffectsOnScreen(), 0);
        EXPECT_GT(CurMap()->NodeList.size(), 2u) << "the next level's board";
    }
}

}  // namespace
