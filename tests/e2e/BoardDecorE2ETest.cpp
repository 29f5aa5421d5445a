// The board's decorations in the real theme scenes, played through the menu: stars on the row lines of the
// board in use that follow an endless board's adds, the grid lines under them that scroll with the rows,
// and the board mask fitted to each mode's board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/MapBase.h"
#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "gameplay/input/NumGrid.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

engine::Node* SceneNode(const char* path) {
    return engine::World::Current()->Find(path);
}

// Row lines that carry a shown star, read off the star positions (rows are `rowStep` apart).
std::set<int> StarLines(const char* root, float rowStep) {
    std::set<int> lines;
    engine::Node* r = SceneNode(root);
    if (!r) return lines;
    for (auto& star : r->children())
        if (star->activeSelf())
            lines.insert(static_cast<int>(std::lround(-star->rect().anchoredPosition().y / rowStep)));
    return lines;
}

std::set<int> Range(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i) out.insert(i);
    return out;
}

void ExpectSameRect(engine::Node* a, engine::Node* b) {
    engine::Vec2 ca[4], cb[4];
    a->GetWorldCorners(ca);
    b->GetWorldCorners(cb);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(ca[k].x, cb[k].x, 0.01f) << "corner " << k;
        EXPECT_NEAR(ca[k].y, cb[k].y, 0.01f) << "corner " << k;
    }
}

constexpr const char* kEndlessStars = "/Map_Classic/Scroll View/Viewport/Content/StarRoot";
constexpr const char* kSurvivalStars = "/Map_Survival/MapGrid/StarRoot";

TEST(BoardDecorE2E, StarsAndMaskFollowTheBoardOfEachMode) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));
    MapBase* map = LevelManager::Instance().CurMap;
    ASSERT_EQ(map->NodeList.size(), 27u);
    EXPECT_EQ(StarLines(kEndlessStars, 60), Range(1, 9)) << "a new board shows the minimum of ten rows";
    EXPECT_TRUE(StarLines(kSurvivalStars, 72).empty());
    ExpectSameRect(SceneNode("/Map_Top/Mask"), SceneNode("/Map_Classic/MapGrid"));
    for (engine::Node* star :
         std::vector<engine::Node*>{SceneNode(kEndlessStars)->children().front().get()}) {
        auto* img = star->GetComponent<engine::Image>();
        EXPECT_EQ(star->rect().sizeDelta(), engine::Assets::SpriteSize(img->sprite()));
    }

    // Adding copies the digits left; past ninety digits the new rows get their stars as they appear.
    while (map->NodeList.size() <= 90) {
        const size_t before = map->NodeList.size();
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
        app.Frames(40);
        ASSERT_GT(map->NodeList.size(), before);
    }
    const int rows = static_cast<int>((map->NodeList.size() + 8) / 9);
    EXPECT_EQ(StarLines(kEndlessStars, 60), Range(1, rows - 1));
    // Stars are drawn over the row cells made by the adds.
    engine::Node* content = SceneNode("/Map_Classic/Scroll View/Viewport/Content");
    EXPECT_EQ(content->children().back().get(), SceneNode(kEndlessStars));

    ASSERT_TRUE(app.LeaveForTheMenu());
    app.Frames(60);  // the menu finishes coming in
    ASSERT_TRUE(app.EnterMode("Modes/Survival"));
    EXPECT_EQ(StarLines(kSurvivalStars, 72), Range(1, 11)) << "Survival always shows twelve rows";
    EXPECT_TRUE(StarLines(kEndlessStars, 60).empty()) << "the endless stars are put away";
    ExpectSameRect(SceneNode("/Map_Top/Mask"), SceneNode("/Map_Survival/MapGrid"));
    EXPECT_LT(SceneNode("/Map_Top/Mask")->WorldRect().w, SceneNode("/Map_Classic/MapGrid")->WorldRect().w)
        << "the scaled Survival grid is narrower than the endless board";
}

}  // namespace

namespace {

// Every digit of a row that shows in the board's viewport has its cell.
void ExpectCellsOnEveryVisibleRow(MapBase* map) {
    engine::Node* viewport = SceneNode("/Map_Classic/Scroll View/Viewport");
    engine::Node* content = SceneNode("/Map_Classic/Scroll View/Viewport/Content");
    const engine::Rect view = viewport->WorldRect(), rows = content->WorldRect();
    const float top = rows.y + rows.h;
    int visible = 0;
    for (NumNode* n : map->NodeList) {
        const float rowTop = top - 60.0f * static_cast<float>(n->Index.x);
        if (rowTop - 60.0f >= view.y + view.h || rowTop <= view.y) continue;
        ++visible;
        EXPECT_NE(n->Item, nullptr) << "row " << n->Index.x << " is in sight";
    }
    EXPECT_GT(visible, 0);
}

TEST(BoardDecorE2E, AWindowResizedDuringAGameRefitsTheBoard) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));
    MapBase* map = LevelManager::Instance().CurMap;
    while (map->NodeList.size() < 9 * 32) {  // more rows than the tallest window shows
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
        app.Frames(40);
    }
    for (int i = 0; i < 20; ++i) {  // the wheel brings the top rows back into sight
        app.host->Wheel(360, 640, 3);
        app.Frame();
    }
    app.Frames(60);
    const float before = SceneNode("/Map_Classic/MapGrid")->WorldRect().h;
    app.host->Resize(720, 1800);  // pulled taller than the phone shape: the board gets taller
    app.Frames(3);
    EXPECT_GT(SceneNode("/Map_Classic/MapGrid")->WorldRect().h, before + 400);
    ExpectCellsOnEveryVisibleRow(map);
    ExpectSameRect(SceneNode("/Map_Top/Mask"), SceneNode("/Map_Classic/MapGrid"));
    app.host->Resize(1280, 800);  // wide: the portrait layout again, between bands
    app.Frames(3);
    EXPECT_NEAR(SceneNode("/Map_Classic/MapGrid")->WorldRect().h, before, 0.01f);
    ExpectCellsOnEveryVisibleRow(map);
    ExpectSameRect(SceneNode("/Map_Top/Mask"), SceneNode("/Map_Classic/MapGrid"));

    app.host->Resize(720, 1280);
    app.Frames(3);
    ASSERT_TRUE(app.LeaveForTheMenu());
    app.Frames(60);
    ASSERT_TRUE(app.EnterMode("Modes/Survival"));
    engine::Node* grid = SceneNode("/Map_Survival/MapGrid");
    const float scale = grid->rect().localScale().x;
    EXPECT_FLOAT_EQ(LevelManager::Instance().CurMap->MapScale, scale) << "effects are scaled like the grid";
    app.host->Resize(720, 1500);  // a taller shape takes a larger grid
    app.Frames(3);
    EXPECT_GT(grid->rect().localScale().x, scale);
    EXPECT_FLOAT_EQ(LevelManager::Instance().CurMap->MapScale, grid->rect().localScale().x);
    ExpectSameRect(SceneNode("/Map_Top/Mask"), grid);
    // The grid's background still reaches round the grid's frame.
    const engine::Rect frame = SceneNode("/Map_Survival/MapGrid/GridBG")->WorldRect();
    const engine::Rect bg = SceneNode("/Map_Survival/BG")->WorldRect();
    EXPECT_LE(bg.y, frame.y);
    EXPECT_GE(bg.y + bg.h, frame.y + frame.h);
}

}  // namespace

namespace {

struct GridLines {
    std::vector<float> rows, columns;            // world y of the row lines, world x of the column lines
    std::vector<float> columnBottom, columnTop;  // how far down and up each column line reaches
};

// The lines the endless board's grid draws this frame, in world units.
GridLines DrawnGridLines(engine::Node* gridNode) {
    GridLines out;
    auto* grid = gridNode ? gridNode->GetComponent<NumGrid>() : nullptr;
    if (!grid) return out;
    engine::Mesh mesh;
    const engine::Rect r = gridNode->LocalRect();
    grid->PopulateMesh(mesh, r);
    for (size_t q = 0; q + 3 < mesh.verts.size(); q += 4) {
        float x0 = mesh.verts[q].pos.x, x1 = x0, y0 = mesh.verts[q].pos.y, y1 = y0;
        for (size_t k = q; k < q + 4; ++k) {
            x0 = std::min(x0, mesh.verts[k].pos.x), x1 = std::max(x1, mesh.verts[k].pos.x);
            y0 = std::min(y0, mesh.verts[k].pos.y), y1 = std::max(y1, mesh.verts[k].pos.y);
        }
        const engine::Vec2 mid = gridNode->LocalToWorld({(x0 + x1) / 2, (y0 + y1) / 2});
        if (x1 - x0 > y1 - y0) {
            out.rows.push_back(mid.y);
            continue;
        }
        // A column line is drawn in pieces, a row high each: they join into one line.
        const float bottom = gridNode->LocalToWorld({x0, y0}).y, top = gridNode->LocalToWorld({x0, y1}).y;
        size_t c = 0;
        while (c < out.columns.size() && std::fabs(out.columns[c] - mid.x) > 0.01f) ++c;
        if (c == out.columns.size()) {
            out.columns.push_back(mid.x);
            out.columnBottom.push_back(bottom);
            out.columnTop.push_back(top);
        }
        out.columnBottom[c] = std::min(out.columnBottom[c], bottom);
        out.columnTop[c] = std::max(out.columnTop[c], top);
    }
    return out;
}

// The board the grid covers: the columns' width, the view's height.
engine::Rect GridBoard(engine::Node* gridNode) {
    const engine::Rect cols = gridNode->WorldRect();
    const engine::Rect view = SceneNode("/Map_Classic/Scroll View/Viewport")->WorldRect();
    return {cols.x, view.y, cols.w, view.h};
}

bool Near(const std::vector<float>& lines, float v) {
    return std::any_of(lines.begin(), lines.end(), [v](float l) { return std::fabs(l - v) < 1.5f; });
}

// Every shown star of the endless board sits on a crossing of drawn lines (the outer columns are the
// board's edges).
void ExpectStarsOnDrawnCrossings(engine::Node* gridNode) {
    const GridLines lines = DrawnGridLines(gridNode);
    const engine::Rect board = GridBoard(gridNode);
    const engine::Rect view = SceneNode("/Map_Classic/Scroll View/Viewport")->WorldRect();
    int checked = 0;
    for (auto& star : SceneNode(kEndlessStars)->children()) {
        if (!star->activeSelf()) continue;
        const engine::Vec2 c = star->WorldRect().Center();
        if (c.y <= view.y || c.y >= view.y + view.h) continue;  // scrolled out of sight
        ++checked;
        EXPECT_TRUE(Near(lines.rows, c.y)) << "a row line under the star at y " << c.y;
        EXPECT_TRUE(Near(lines.columns, c.x) || std::fabs(c.x - board.x) < 1.5f ||
                    std::fabs(c.x - (board.x + board.w)) < 1.5f)
            << "a column line under the star at x " << c.x;
    }
    EXPECT_GT(checked, 0);
}

TEST(BoardDecorE2E, GridLinesCoverTheWholeBoardAndScrollWithTheRows) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));
    MapBase* map = LevelManager::Instance().CurMap;
    // The grid lies in the scrolling content, behind every cell.
    engine::Node* gridNode = SceneNode("/Map_Classic/Scroll View/Viewport/Content/Grid");
    ASSERT_NE(gridNode, nullptr);
    ASSERT_NE(gridNode->GetComponent<NumGrid>(), nullptr);
    EXPECT_EQ(gridNode->GetSiblingIndex(), 0);
    EXPECT_EQ(gridNode->GetComponent<NumGrid>()->View, SceneNode("/Map_Classic/Scroll View/Viewport"));

    // Three rows of digits, and the lines still run down the whole board, 60 units apart, with eight
    // column lines between the nine columns.
    ASSERT_EQ(map->NodeList.size(), 27u);
    GridLines lines = DrawnGridLines(gridNode);
    const engine::Rect board = GridBoard(gridNode);
    EXPECT_EQ(lines.rows.size(), static_cast<size_t>(board.h / 60.0f));
    EXPECT_EQ(lines.columns.size(), 8u);
    for (size_t c = 0; c < lines.columns.size(); ++c) {
        EXPECT_LE(lines.columnBottom[c], board.y) << "column " << c << " reaches the board's bottom";
        EXPECT_GE(lines.columnTop[c], board.y + board.h) << "column " << c << " reaches the board's top";
    }
    ExpectStarsOnDrawnCrossings(gridNode);

    // Grown past the view and scrolled part of a row: the lines move with the rows.
    while (map->NodeList.size() <= 9 * 20) {
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
        app.Frames(40);
    }
    engine::Node* content = SceneNode("/Map_Classic/Scroll View/Viewport/Content");
    content->rect().SetAnchoredPosition({content->rect().anchoredPosition().x, 145});
    app.Frame();
    ASSERT_NEAR(content->rect().anchoredPosition().y, 145, 0.5f);
    ExpectStarsOnDrawnCrossings(gridNode);
    lines = DrawnGridLines(gridNode);
    ASSERT_FALSE(lines.rows.empty());
    const float top = board.y + board.h;
    EXPECT_NEAR(*std::max_element(lines.rows.begin(), lines.rows.end()), top - 35, 1.0f)
        << "145 units scrolled: the highest line is 35 units below the top";
}

}  // namespace
