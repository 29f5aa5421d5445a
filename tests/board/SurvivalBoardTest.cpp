// Survival board rules: the neighbour rule, column gravity on merges and bombs, the add and its loss test,
// the win on an empty board, the revive, the hint and the saved record.
#include "board/Map_Survival.h"

#include <set>

#include "board/SurvivalGrid.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "gameplay/FlowTestSupport.h"

namespace {

// A grid from rows written bottom row first: a digit per column, '.' for an empty cell.
std::vector<int> Grid(std::initializer_list<const char*> rows) {
    // Cells are stored row by row from the bottom, so column c of row r is cell r * 9 + c:
    // Grid({"4", "6"}) puts 4 in cell 0 and 6 in cell 9.
    std::vector<int> cells;
    for (const char* row : rows) {
        std::string r(row);
        // Pads a short row to nine columns, so that the next row starts in column 0.
        r.resize(9, '.');
        for (char c : r) cells.push_back(c == '.' ? 0 : c - '0');
    }
    cells.resize(Map_Survival::MAX_NODE_COUNT, 0);
    return cells;
}

class SurvivalBoardTest : public FlowTest {
  protected:
    // Starts a new game on the given cells. It can be called several times in one test, but node
    // pointers taken earlier should not be used after it.
    void Build(const std::vector<int>& cells) {
        LevelManager::Instance().SetMode(EGameMode::Survival);
        survival->Init(cells, true);
        // Undo and the other commands work through CurMap, so it must point at this board before a
        // test plays on it.
        MapCmdManager::Instance().CurMap = survival.get();
        gm().SetPlayState(true, false);
    }
    // Gives null for an empty cell, so a test may dereference the result only where it knows a
    // number stands.
    NumNode* At(int row, int col) { return survival->GetNode(NodeIndex(row, col)); }
    // The board as 108 cells (0 = empty), for whole-board comparisons.
    std::vector<int> Cells() {
        std::vector<int> out(Map_Survival::MAX_NODE_COUNT, 0);
        for (const NumNode* n : survival->NodeList)
            out[static_cast<size_t>(Map_Survival::FlatIndex(n->Index))] = n->Number();
        return out;
    }
};

struct PairCase {
    const char* name;
    std::vector<int> cells;
    NodeIndex a, b;
    bool pair;
};

TEST_F(SurvivalBoardTest, NeighbourRuleDecidesWhichPairsCount) {
    // A pair needs equal digits or a sum of ten, and also a clear line between the cells. Several
    // false cases fail on the line alone: 1 and 9 sum to ten but have the 5 between them, or lie a
    // knight's move apart. In the case of two rows, 3 ends the upper row and 7 starts the lower
    // one, with only empty cells between.
    const PairCase cases[] = {
        {"below", Grid({"4", "6"}), {1, 0}, {0, 0}, true},
        {"above", Grid({"4", "6"}), {0, 0}, {1, 0}, true},
        {"equal digits", Grid({"3", "3"}), {0, 0}, {1, 0}, true},
        {"neither equal nor ten", Grid({"3", "4"}), {0, 0}, {1, 0}, false},
        {"diagonal over empty cells", Grid({"1.3", "..2", "..9"}), {0, 0}, {2, 2}, true},
        {"same row, a number between", Grid({"159"}), {0, 0}, {0, 2}, false},
        {"same row, only empty cells between", Grid({"1..9"}), {0, 0}, {0, 3}, true},
        {"last of a row, first of the row below", Grid({"711111111", "22223"}), {1, 4}, {0, 0}, true},
        {"a knight's move apart", Grid({"12", "34", "59"}), {0, 0}, {2, 1}, false},
        {"the same cell twice", Grid({"5"}), {0, 0}, {0, 0}, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.cells);
        EXPECT_EQ(survival->Judge(At(c.a.x, c.a.y), At(c.b.x, c.b.y)), c.pair);
    }
}

TEST_F(SurvivalBoardTest, NeighbourListOrderAndCache) {
    Build(Grid({"123", "456", "789"}));
    NodeVector* list = survival->GetNeighbors(NodeIndex(1, 1));
    // below, above, reading order before and after, then the four diagonals
    std::vector<int> digits;
    for (NumNode* n : *list) digits.push_back(n->Number());
    EXPECT_EQ(digits, (std::vector<int>{2, 8, 4, 6, 1, 3, 7, 9}));
    // The same pointer is expected, not just equal contents. The list belongs to the board's
    // cache, so a caller should not hold on to it across a change.
    EXPECT_EQ(survival->GetNeighbors(NodeIndex(1, 1)), list) << "cached until the board changes";

    LogCapture log;
    // An empty cell still gives a list that can be read, with nothing in it, and logs one error.
    EXPECT_TRUE(survival->GetNeighbors(NodeIndex(5, 5))->empty());
    EXPECT_EQ(log.Count("error: index not exist!"), 1);
}

TEST_F(SurvivalBoardTest, MergeLetsTheColumnsAboveFall) {
    // Both merged cells are in one column, so the 8 above them falls twice, from row 2 to row 0.
    Build(Grid({"4", "6", "8"}));
    survival->Merge(At(0, 0), At(1, 0));
    ASSERT_EQ(survival->NodeList.size(), 1u);
    EXPECT_EQ(At(0, 0)->Number(), 8) << "the upper number falls by two rows";

    Build(Grid({"37", "12", "95"}));
    survival->Merge(At(0, 0), At(0, 1));
    EXPECT_EQ(Cells(), Grid({"12", "95"})) << "both columns fall by one";

    // Undo has to lift the fallen numbers before the pair can return to row 0; comparing all cells
    // shows that none was left low or overwritten.
    survival->Undo();
    EXPECT_EQ(Cells(), Grid({"37", "12", "95"}));
}

TEST_F(SurvivalBoardTest, MergeScoresThePairAndDoublesTen) {
    struct {
        const char* rows;
        int score;
    } cases[] = {{"55", 4}, {"44", 2}, {"37", 4}};
    // A pair is worth 2, doubled when its sum is ten: 4+4 gives 2, while 5+5 and 3+7 give 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The 1 in the second row keeps the board from becoming empty, so the score is read
        // without a win in between.
        Build(Grid({c.rows, "1"}));
        survival->Merge(At(0, 0), At(0, 1));
        EXPECT_EQ(survival->GetMapSaver()->CurScore.Value(), c.score);
    }
}

TEST_F(SurvivalBoardTest, AMergedCellWithoutItsItemIsAFaultOnlyOnABoardWithAGrid) {
    // With its grid on screen every cell has an item: one missing is logged. Played without a grid (tests,
    // benchmarks, headless play) no cell has one, and that is no fault.
    for (const bool withGrid : {true, false}) {
        SCOPED_TRACE(withGrid ? "with a grid" : "without a grid");
        SurvivalGrid grid;  // no item pool: the cells get no items
        // Set before Build, so that the board is already tied to the grid when its cells are
        // created.
        survival->SurvivalGrid = withGrid ? &grid : nullptr;
        Build(Grid({"55", "1"}));
        LogCapture log;
        survival->Merge(At(0, 0), At(0, 1));
        EXPECT_EQ(survival->GetMapSaver()->CurScore.Value(), 4) << "the merge itself counts either way";
        // One message for each of the two merged cells.
        EXPECT_EQ(log.Count("CmdMergeDelete SetNodeActiveFalse tmp.Item == null"), withGrid ? 2 : 0);
        // The grid is a local of this loop and the board keeps only its address, so the link must
        // be cut before the grid is destroyed.
        survival->SurvivalGrid = nullptr;
    }
}

TEST_F(SurvivalBoardTest, AddCopiesIntoTheLowestFreeCells) {
    // Ten numbers stand on the board, so the copies start at cell 10, right after the lone 1:
    // eight of them fill row 1, and the last two, 9 and 1, open row 2.
    Build(Grid({"123456789", "1"}));
    survival->SpawnNewNodes();
    EXPECT_EQ(Cells(), Grid({"123456789", "112345678", "91"}));
    EXPECT_EQ(ShownCount("GameLoseUI"), 0);
    survival->Undo();
    EXPECT_EQ(Cells(), Grid({"123456789", "1"})) << "undo takes exactly the copies back";
}

TEST_F(SurvivalBoardTest, AddOnACrowdedGridLosesButStillAdds) {
    struct {
        int numbers;
        bool loses;
        int after;
    } cases[] = {{54, false, 108}, {55, true, 108}, {60, true, 108}, {10, false, 20}};
    // The add needs as many free cells as there are numbers. With 54, the other 54 cells just
    // suffice; with 55, only 53 are free, so the game is lost, yet 53 copies are still placed and
    // the grid is full at 108.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbers);
        // Screens shown in the case before would otherwise be counted again.
        shown.clear();
        std::vector<int> cells(108, 0);
        for (int i = 0; i < c.numbers; ++i) cells[static_cast<size_t>(i)] = i % 9 + 1;
        Build(cells);
        survival->SpawnNewNodes();
        EXPECT_EQ(ShownCount("GameLoseUI"), c.loses ? 1 : 0);
        EXPECT_EQ(static_cast<int>(survival->NodeList.size()), c.after);
        // the copies are the first numbers in (row, column) order, in the cells that were free
        std::vector<int> now = Cells();
        for (int i = c.numbers; i < c.after; ++i)
            EXPECT_EQ(now[static_cast<size_t>(i)], (i - c.numbers) % 9 + 1);
    }
}

TEST_F(SurvivalBoardTest, BombTakesTheBlockAroundItsCentre) {
    Build(Grid({"111111111", "222222222", "333333333"}));
    // In the corner only a block of two by two lies on the board, so 4 of 27 numbers go, at 10
    // points each. The threes of columns 0 and 1 then fall two rows and land beside the ones.
    survival->Boom(At(0, 0));
    EXPECT_EQ(survival->NodeList.size(), 23u) << "the bottom-left corner holds at most 4";
    EXPECT_EQ(survival->GetMapSaver()->CurScore.Value(), 40);
    EXPECT_EQ(Cells(), Grid({"331111111", "..2222222", "..3333333"}));
    survival->Undo();
    EXPECT_EQ(Cells(), Grid({"111111111", "222222222", "333333333"}));
    EXPECT_EQ(survival->GetMapSaver()->CurScore.Value(), 0);

    // Away from the edges the block is three by three: 27 - 9 = 18.
    survival->Boom(At(1, 4));
    EXPECT_EQ(survival->NodeList.size(), 18u);

    // Cell (1, 4) is empty here. The 5 at (0, 4) is one step away from it, the 8 at (1, 2) two
    // steps.
    Build(Grid({"12345", "678"}));
    EXPECT_EQ(survival->GetDefaultBoomCenter()->Index, NodeIndex(0, 4)) << "nearest to row 1, column 4";
}

TEST_F(SurvivalBoardTest, EmptyBoardAfterAMergeWins) {
    Build(Grid({"19"}));
    survival->Merge(At(0, 0), At(0, 1));
    const ShownScreen* win = LastShown("GameWinUI");
    // Checked with ASSERT because the next line reads through the pointer.
    ASSERT_NE(win, nullptr);
    // The screen gets the score as text: 1 and 9 sum to ten, so the pair is worth 4.
    EXPECT_EQ(std::any_cast<std::string>(win->args.at(1)), "4");
}

TEST_F(SurvivalBoardTest, HintMarksTheFirstPairOrSaysThereIsNone) {
    std::vector<std::string> toasts;
    CommonFunction::ShowHintHandler = [&](const std::string& t) { toasts.push_back(t); };
    // The 1 at (0, 0) comes first but has no partner among 2, 3 and 8. The 2 is next and makes ten
    // with the 8 above it, so the search stops before it reaches 3 and 7, which would also pair.
    Build(Grid({"12", "38", "7"}));
    ASSERT_TRUE(survival->ShowTip());
    ASSERT_EQ(survival->TipList.size(), 2u);
    EXPECT_EQ(survival->TipList[0], At(0, 1)) << "first node in list order with a pair";
    EXPECT_EQ(survival->TipList[1], At(1, 1));
    EXPECT_TRUE(At(0, 1)->IsTip());
    EXPECT_TRUE(At(1, 1)->IsTip());
    EXPECT_FALSE(At(0, 0)->IsTip());
    EXPECT_TRUE(toasts.empty());

    Build(Grid({"12"}));
    // With no pair the call returns false and shows one message, where a found pair shows none.
    EXPECT_FALSE(survival->ShowTip());
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(SurvivalBoardTest, SavedRecordRebuildsTheBoardEvenWithColumnZeroEmpty) {
    // Column 0 is empty, so the record has to begin with a 0. If leading empty cells were dropped,
    // the numbers would come back one column too far left.
    Build(Grid({".23", ".5", ".7"}));
    survival->SwapNodeNumber(At(0, 1), At(0, 2));  // a change: the next frame saves the board
    const std::vector<int> before = Cells();
    Frames(1);
    const std::string text = survival->GetMapSaver()->CurNodeList.Value();
    EXPECT_EQ(text.rfind("0,", 0), 0u) << text;
    // A separate board is filled from the text alone, so nothing in the live board can hide a loss
    // in the record.
    Map_Survival copy;
    copy.Awake();
    copy.Init(text, false);
    std::vector<int> rebuilt(108, 0);
    for (const NumNode* n : copy.NodeList)
        rebuilt[static_cast<size_t>(Map_Survival::FlatIndex(n->Index))] = n->Number();
    EXPECT_EQ(rebuilt, before);
}

TEST_F(SurvivalBoardTest, DamagedRecordCellsAreSkipped) {
    LogCapture log;
    // Fewer cells than the grid holds are accepted. The 12 is no digit, so its cell stays empty;
    // the 0 is an ordinary empty cell. That leaves 3, 4 and 5 on the board and one logged error in
    // all.
    Build({3, -4, 12, 0, 5});
    EXPECT_EQ(Cells()[0], 3);
    EXPECT_EQ(Cells()[1], 4) << "a negative value is read as its absolute value";
    EXPECT_EQ(Cells()[2], 0);
    EXPECT_EQ(survival->NodeList.size(), 3u);
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(SurvivalBoardTest, ReviveRemovesUpToThirtyAndEndsUndo) {
    std::vector<int> cells(108, 0);
    for (int i = 0; i < 40; ++i) cells[static_cast<size_t>(i)] = i % 9 + 1;
    Build(cells);
    // Gives the undo stack a command, without which the check for an empty stack would prove
    // nothing. The block takes 8 of the 40 numbers, so 32 remain, more than a revive may remove.
    survival->Boom(At(3, 3));
    // Listens only from here on, so the message sent for the bomb is not counted.
    MessageCounter<bool> undo(MessageID::MAP_CAN_UNDO);
    const size_t before = survival->NodeList.size();
    gm().ReviveGame();
    const size_t removed = before - survival->NodeList.size();
    EXPECT_GE(removed, 1u);
    EXPECT_LE(removed, 30u);
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
    EXPECT_EQ(undo.count, 1);
    EXPECT_FALSE(std::get<0>(undo.last));
    for (const NumNode* n : survival->NodeList) {
        // A number in the bottom row has nothing below it. For the others it is enough to look one
        // cell down: if that holds for all numbers, no column has a gap.
        if (n->Index.x > 0) {
            EXPECT_NE(At(n->Index.x - 1, n->Index.y), nullptr) << "columns keep no holes";
        }
    }
}

TEST_F(SurvivalBoardTest, PlayTimerRunsAgainAfterARevive) {
    std::vector<int> cells(Map_Survival::MAX_NODE_COUNT, 0);
    // 55 is the smallest count whose copies no longer fit, so the add below loses the game.
    for (size_t i = 0; i < 55; ++i) cells[i] = static_cast<int>(i % 9) + 1;
    gm().SetGameMode(EGameMode::Survival);
    LevelManager::Instance().ResetCurMapFixed(cells);
    const MapSaver* saver = survival->GetMapSaver();
    Seconds(2.0f);
    const int played = saver->CurTimer.Value();
    // Only a lower limit, as the first tick need not fall exactly on a full second. The later
    // checks are relative to this value for the same reason.
    EXPECT_GE(played, 1);
    gm().UserAct_AddNewNodes();  // lost: the grid was crowded
    ASSERT_EQ(ShownCount("GameLoseUI"), 1);
    Seconds(2.0f);
    EXPECT_EQ(saver->CurTimer.Value(), played) << "the timer stops with the loss";
    gm().ReviveGame();
    Seconds(3.0f);
    EXPECT_GE(saver->CurTimer.Value(), played + 2) << "and runs again after the revive";
}

TEST_F(SurvivalBoardTest, SwappedDigitsTakeTheColourOfTheirNewNumber) {
    Build(Grid({"19"}));
    NumNode* a = At(0, 0);
    NumNode* b = At(0, 1);
    // The table starts at index 0 and digits at 1, hence the shift by one.
    auto colourOf = [](int number) { return Const::Color_Survival[static_cast<size_t>(number - 1)]; };
    // If both digits had one colour, the checks after the swap would pass without any colour being
    // changed.
    ASSERT_NE(colourOf(1), colourOf(9));
    gm().UserAct_Swap(a, b);
    // A swap exchanges the digits and leaves the nodes in their cells, so a is still the left
    // cell, now with the 9.
    ASSERT_EQ(a->Number(), 9);
    EXPECT_EQ(a->Color, colourOf(9));
    EXPECT_EQ(b->Color, colourOf(1));
    survival->Undo();
    ASSERT_EQ(a->Number(), 1);
    EXPECT_EQ(a->Color, colourOf(1));
    EXPECT_EQ(b->Color, colourOf(9));
}

TEST_F(SurvivalBoardTest, GridPlacementArithmetic) {
    SurvivalGrid grid;
    grid.NodeWidth = 80;
    grid.GridScale = 0.8f;
    // Positions are measured from the centre of the area. The first cell's centre lies half a
    // cell, 40, in from the edges at -360 and -480, which gives -320 and -440.
    grid.Setup(720, 960, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(grid.StartPos().x, -320);
    EXPECT_FLOAT_EQ(grid.StartPos().y, -440);
    // The x of a NodeIndex is the row and its y the column, the reverse of the point: column 8
    // moves p.x by 8 * 80 = 640, row 2 moves p.y by 2 * 80 = 160.
    GridPoint p = grid.GetPositionByIndex(NodeIndex(2, 8));
    EXPECT_FLOAT_EQ(p.x, -320 + 640);
    EXPECT_FLOAT_EQ(p.y, -440 + 160);

    struct {
        float ratio;
        float scale;
    } cases[] = {{1.5f, 0.8f}, {16.0f / 9.0f, 0.8f}, {1.8888889f, 0.9f}, {2.0f, 1.0f}, {2.3f, 1.0f}};
    // The scale is flat up to 16:9, rises evenly to 1 at a ratio of 2 and stays there. 1.8889 is
    // halfway between the two, so it gives 0.8 + 0.2 / 2 = 0.9.
    for (const auto& c : cases)
        EXPECT_NEAR(SurvivalGrid::ScaleForRatio(c.ratio, 0.8f), c.scale, 1e-4) << c.ratio;
}

}  // namespace
