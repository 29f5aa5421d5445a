// The board's stars and mask on a small scene: stars on the row lines of the board in use, more as an
// endless board grows, star images reused, the draw order against the cells, and the mask refitted to the
// endless or the scaled Survival grid at every game start.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "../board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/Assets.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "foundation/widgets/Widgets.h"
#include "gameplay/BoardStarManager.h"
#include "gameplay/view/SetMaskByMap.h"

namespace {

// A scene with an endless board, a Survival grid, a mask and a star manager is built by hand, then
// games are started on it in different modes. StartBoard publishes the board and mode through the
// shared LevelManager, shows the stars and raises the game start that the mask listens for. The
// tests turn star positions back into row lines and columns and compare them with the row count
// the board should have. Both boards live in one scene, so a test can switch between them and see
// what the previous game left behind.
constexpr float kColStep = 76, kRowStep = 60, kSurvivalStep = 72;

// The host owns the scene, and the raw node and component pointers only borrow from it. The board
// is owned separately, and LevelManager gets a plain pointer to it.
class BoardDecorTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The seeds run 11, 12, 13 and so on, so the random star places repeat from run to run.
        // The lambda is mutable because it advances its own captured counter.
        Extend::RandomTool::RandomHelper::SeedSourceForTests = [n = 11]() mutable { return n++; };
        engine::Assets::ClearSpriteFolders();
        engine::Assets::AddSpriteFolder(std::string(TENFOLD_SOURCE_RESOURCES) + "/Image");
        host = std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{720, 1280, false});
        scene = host->world().CreateScene("Board");

        engine::Node* classic = Root("Map_Classic");
        content = classic->CreateChild("Scroll View")->CreateChild("Viewport")->CreateChild("Content");
        content->rect().SetAnchors({0, 1}, {0, 1});
        content->rect().SetPivot({0, 1});
        content->rect().SetSizeDelta({684, 860});
        content->CreateChild("00000");  // a row cell made before the stars
        endlessGrid = classic->CreateChild("MapGrid");
        endlessGrid->rect().SetAnchors({0, 0}, {1, 1});
        endlessGrid->rect().SetAnchoredPosition({0, 0});
        // With stretched anchors the size is relative to the parent: on the 720 by 1280 screen
        // this gives 684 by 860, the same as the scroll content above.
        endlessGrid->rect().SetSizeDelta({-36, -420});

        engine::Node* survival = Root("Map_Survival");
        survivalGrid = survival->CreateChild("MapGrid");
        survivalGrid->rect().SetAnchoredPosition({0, -20});
        // Nine columns by twelve rows of 72, before the 0.9 scale set below.
        survivalGrid->rect().SetSizeDelta({648, 864});
        survivalGrid->rect().SetLocalScale(0.9f);
        survivalGrid->CreateChild("GridBG");
        survivalGrid->CreateChild("Tile1");
        survivalGrid->CreateChild("Tile2");

        engine::Node* top = Root("Map_Top");
        mask = top->CreateChild("Mask");
        // Deliberately unlike either grid, so the mask checks can pass only after a refit.
        mask->rect().SetSizeDelta({10, 10});
        particles = mask->AddComponent<ParticleUIMask>();
        fit = mask->AddComponent<SetMaskByMap>();

        engine::Node* starNode = Root("BoardStar");
        stars = starNode->AddComponent<BoardStarManager>();
        stars->StarRootTemplate = starNode->CreateChild("StarRoot");
        // Anchors and pivot in the top left corner make row line i lie at y = -i * step, which
        // StarsByLine relies on.
        stars->StarRootTemplate->rect().SetAnchors({0, 1}, {0, 1});
        stars->StarRootTemplate->rect().SetPivot({0, 1});
        stars->StarItemTemplate = starNode->CreateChild("StarItem");
        stars->StarItemTemplate->rect().SetAnchors({0, 1}, {0, 1});
        stars->StarItemTemplate->AddComponent<engine::Image>();
        stars->_starAtlas = {"star_1", "star_2", "star_3", "star_4"};
        stars->EndlessStep = {kColStep, kRowStep};
        stars->SurvivalStep = {kSurvivalStep, kSurvivalStep};
        // Must match the name of a child of the Survival grid; the star root is expected directly
        // after that child.
        stars->SurvivalDrawAfter = "GridBG";
        host->Frame();  // starts the components: the star roots are made
    }
    // The seed source and sprite folders are global, so they are cleared here to keep them out of
    // later tests. The host goes first, taking the components down while the board still exists.
    void TearDown() override {
        host.reset();
        board.reset();
        Extend::RandomTool::RandomHelper::SeedSourceForTests = nullptr;
        engine::Assets::ClearSpriteFolders();
        BoardTest::TearDown();
    }

    engine::Node* Root(const char* name) {
        engine::Node* n = scene->CreateRoot(name);
        n->SetFillsScreen(true);
        return n;
    }

    // Every digit is 1, as only the number of digits matters to the stars. The mode and board are
    // in place before ShowStars and the game start, because those work from the current game.
    void StartBoard(EGameMode mode, int nodes) {
        board = Make<Map_Classic>(std::vector<int>(static_cast<size_t>(nodes), 1));
        // Assigning board has just freed the previous one, so CurMap must be pointed at the new
        // board before anything reads it.
        LevelManager::Instance().CurMap = board.get();
        LevelManager::Instance().GameMode = mode;
        stars->ShowStars(mode);
        GameManager::Instance().RaiseGameStart();
    }

    // The shown stars of a root by row line; each star checked against the crossings of its grid.
    std::map<int, int> StarsByLine(StarRoot* root, engine::Vec2 step) {
        std::map<int, int> lines;
        for (auto& child : root->Root->children()) {
            // Put-away stars may stay under the root for reuse, so hidden children are not
            // counted.
            if (!child->activeSelf()) continue;
            engine::Vec2 p = child->rect().anchoredPosition();
            // Rounding finds the nearest crossing and the checks below demand an exact hit: with a
            // step of 76, x = 152 gives column 2 and passes, while x = 150 also gives 2 but fails.
            const int j = static_cast<int>(std::lround(p.x / step.x));
            const int i = static_cast<int>(std::lround(-p.y / step.y));
            EXPECT_FLOAT_EQ(p.x, j * step.x) << "on a crossing";
            EXPECT_FLOAT_EQ(p.y, -i * step.y) << "on a crossing";
            EXPECT_GE(j, 0);
            // Nine columns have ten vertical lines, counting both edges.
            EXPECT_LE(j, 9);
            ++lines[i];
        }
        return lines;
    }

    static void ExpectLines(const std::map<int, int>& lines, int first, int last) {
        for (int i = first; i <= last; ++i) {
            // The assertion leaves only this helper, not the calling test, and it protects the
            // at() calls and the reads of the first and last key from a missing line.
            ASSERT_TRUE(lines.count(i)) << "row line " << i << " has stars";
            EXPECT_GE(lines.at(i), 1);
            EXPECT_LE(lines.at(i), 2);
        }
        EXPECT_EQ(lines.begin()->first, first);
        EXPECT_EQ(lines.rbegin()->first, last) << "no stars past the board's last row line";
    }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::Scene* scene = nullptr;
    engine::Node *content = nullptr, *endlessGrid = nullptr, *survivalGrid = nullptr, *mask = nullptr;
    ParticleUIMask* particles = nullptr;
    SetMaskByMap* fit = nullptr;
    BoardStarManager* stars = nullptr;
    std::unique_ptr<Map_Classic> board;
};

TEST_F(BoardDecorTest, StarsCoverTheRowLinesOfTheBoardInUse) {
    struct Case {
        EGameMode mode;
        int nodes;
        int lastLine;
    };
    const Case cases[] = {
        {EGameMode::Classic, 27, 9},                                   // a new board: the minimum of ten rows
        {EGameMode::Easy, 90, 9},                                      // ten full rows
        {EGameMode::Dynamic, 91, 10},                                  // an eleventh row begun
        {EGameMode::Classic, 180, 19}, {EGameMode::Survival, 27, 11},  // Survival: always twelve rows
        {EGameMode::Survival, 54, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nodes " << c.nodes << " mode " << static_cast<int>(c.mode));
        StartBoard(c.mode, c.nodes);
        const bool survival = c.mode == EGameMode::Survival;
        StarRoot* shown = survival ? stars->SurvivalStarRoot() : stars->EndlessStarRoot();
        StarRoot* other = survival ? stars->EndlessStarRoot() : stars->SurvivalStarRoot();
        ASSERT_EQ(stars->CurStarRoot(), shown);
        ExpectLines(StarsByLine(shown, survival ? engine::Vec2{kSurvivalStep, kSurvivalStep}
                                                : engine::Vec2{kColStep, kRowStep}),
                    1, c.lastLine);
        // The step does not matter here, since no shown star is expected.
        EXPECT_TRUE(StarsByLine(other, {1, 1}).empty()) << "the other board's stars are put away";
        for (engine::Node* item : stars->UsingItems()) {
            auto* img = item->GetComponent<engine::Image>();
            const engine::Vec2 natural = engine::Assets::SpriteSize(img->sprite());
            // Checked first so that the equality below cannot pass on two zero sizes.
            EXPECT_GT(natural.x, 0) << img->sprite();
            EXPECT_EQ(item->rect().sizeDelta(), natural) << "a star is drawn at its picture's own size";
        }
    }
}

TEST_F(BoardDecorTest, AddsDecorateNewRowsOutsideSurvivalOnly) {
    StartBoard(EGameMode::Classic, 27);
    const size_t before = stars->UsingItems().size();
    // Adds that stay within the ten decorated rows change nothing.
    board->SpawnNewNodes();  // 27 + 27
    stars->OnAddNumber();
    EXPECT_EQ(stars->UsingItems().size(), before);
    EXPECT_EQ(stars->EndlessStarRoot()->CurRow(), 10);
    // Past 90 digits the new rows get their stars as they appear; the old lines keep theirs.
    std::map<int, int> old = StarsByLine(stars->EndlessStarRoot(), {kColStep, kRowStep});
    board->SpawnNewNodes();  // 108: twelve rows
    stars->OnAddNumber();
    EXPECT_EQ(stars->EndlessStarRoot()->CurRow(), 12);
    std::map<int, int> now = StarsByLine(stars->EndlessStarRoot(), {kColStep, kRowStep});
    ExpectLines(now, 1, 11);
    // A line that lost its stars would read as 0 here and fail, since each old count is at least
    // 1.
    for (auto [line, count] : old) EXPECT_EQ(now[line], count) << "line " << line;

    StartBoard(EGameMode::Survival, 27);
    const size_t survivalStars = stars->UsingItems().size();
    // Each add doubles the digits, 27 to 54, 108 and 216. That would be 24 rows on an endless
    // board, but Survival must stay at twelve.
    board->SpawnNewNodes();
    board->SpawnNewNodes();
    board->SpawnNewNodes();
    stars->OnAddNumber();
    EXPECT_EQ(stars->UsingItems().size(), survivalStars);
    EXPECT_EQ(stars->SurvivalStarRoot()->CurRow(), 12);
}

TEST_F(BoardDecorTest, LinesGetOneOrTwoStarsOverAllTenCrossings) {
    // Over many boards every crossing of a line is used, and lines hold one star as well as two.
    std::set<int> columns;
    std::map<int, int> perLineCounts;
    // Nine lines a round give 360 lines in all, enough draws to expect every column and both star
    // counts.
    for (int round = 0; round < 40; ++round) {
        StartBoard(EGameMode::Classic, 27);
        for (engine::Node* item : stars->UsingItems())
            columns.insert(static_cast<int>(std::lround(item->rect().anchoredPosition().x / kColStep)));
        for (auto [line, count] : StarsByLine(stars->EndlessStarRoot(), {kColStep, kRowStep}))
            ++perLineCounts[count];
    }
    EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GT(perLineCounts[1], 0);
    EXPECT_GT(perLineCounts[2], 0);
    // Reading keys 1 and 2 above creates them if absent, so a size of two means no other count was
    // met.
    EXPECT_EQ(perLineCounts.size(), 2u) << "never none, never three";
}

TEST_F(BoardDecorTest, StarImagesAreReusedAcrossGamesAndBoards) {
    // The largest board has to come first to fill the pool: its 19 lines hold 19 to 38 stars,
    // while the later boards have 9 or 11 lines and need at most 18 or 22.
    StartBoard(EGameMode::Classic, 180);  // the most stars this test asks for
    const int made = stars->CreatedCount();
    ASSERT_GT(made, 0);
    for (EGameMode mode : {EGameMode::Survival, EGameMode::Classic, EGameMode::Survival, EGameMode::Easy}) {
        StartBoard(mode, 27);
        EXPECT_EQ(stars->CreatedCount(), made) << "hidden stars are taken first";
        // Each star made is either in use or waiting, so none is lost or listed twice.
        EXPECT_EQ(stars->UsingItems().size() + stars->NoUseCount(), static_cast<size_t>(made));
        // A reused star must also move to the root of the board now shown.
        for (engine::Node* item : stars->UsingItems()) EXPECT_EQ(item->parent(), stars->CurStarRoot()->Root);
    }
}

TEST_F(BoardDecorTest, StarsDrawOverEndlessCellsAndUnderSurvivalTiles) {
    StartBoard(EGameMode::Classic, 27);
    // Appended after the star root, this cell would draw over the stars until OnAddNumber moves
    // the root back to the end.
    content->CreateChild("00009");  // a cell made by a later add
    board->SpawnNewNodes();
    stars->OnAddNumber();
    EXPECT_EQ(content->children().back().get(), stars->EndlessStarRoot()->Root);

    StartBoard(EGameMode::Survival, 27);
    survivalGrid->CreateChild("Tile3");
    stars->OnAddNumber();  // Survival ignores adds; the order holds anyway
    ASSERT_GE(survivalGrid->children().size(), 2u);
    EXPECT_EQ(survivalGrid->children()[0]->name(), "GridBG");
    EXPECT_EQ(survivalGrid->children()[1].get(), stars->SurvivalStarRoot()->Root);
    // The offset belongs to the root, while StarsByLine reads positions relative to it, so the
    // stars still measure as exactly on their crossings.
    EXPECT_FLOAT_EQ(stars->SurvivalStarRoot()->Root->rect().anchoredPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(stars->SurvivalStarRoot()->Root->rect().anchoredPosition().y, -0.8f);
}

TEST_F(BoardDecorTest, MaskFitsTheBoardOfEachGameStart) {
    host->Frame();
    StartBoard(EGameMode::Classic, 27);
    // Kept for the last check, where the mask must return to this same rectangle after a Survival
    // game.
    const engine::Rect endless = endlessGrid->WorldRect();
    EXPECT_EQ(mask->WorldRect(), endless);
    engine::Vec2 corners[4];
    mask->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, giving the left edge and the top edge.
    EXPECT_FLOAT_EQ(particles->MinX, corners[0].x);
    EXPECT_FLOAT_EQ(particles->MaxY, corners[2].y);

    StartBoard(EGameMode::Survival, 27);
    engine::Vec2 grid[4];
    survivalGrid->GetWorldCorners(grid);  // corners of the scaled grid
    mask->GetWorldCorners(corners);
    for (int k = 0; k < 4; ++k) {
        // Compared by world corners with a small tolerance, because the 0.9 scale brings float
        // rounding.
        EXPECT_NEAR(corners[k].x, grid[k].x, 0.01f) << k;
        EXPECT_NEAR(corners[k].y, grid[k].y, 0.01f) << k;
    }
    // The particle limits must follow the scaled width, 583.2, not the plain 648.
    EXPECT_NEAR(particles->MaxX - particles->MinX, 648 * 0.9f, 0.01f);

    StartBoard(EGameMode::Dynamic, 27);
    EXPECT_EQ(mask->WorldRect(), endless);
}

TEST_F(BoardDecorTest, MaskStopsListeningWhenItsSceneGoes) {
    const size_t listening = GameManager::Instance().OnGameStart.Count();
    // From here on mask, particles and fit must not be used. The listener count is read only after
    // a frame has let the removal finish.
    engine::Node::Destroy(mask);
    host->Frame();
    EXPECT_EQ(GameManager::Instance().OnGameStart.Count(), listening - 1);
    StartBoard(EGameMode::Classic, 27);  // a game start with the mask gone is harmless
    EXPECT_EQ(SetMaskByMap::Instance(), nullptr);
}

}  // namespace
