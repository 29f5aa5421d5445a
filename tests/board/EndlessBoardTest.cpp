// The endless board's rules: the neighbour rule, crossing out and row deletion, adds and the two-adds
// detection, the bomb area, offline scoring and the win test.
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "board/Map_Easy.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"

using Extend::Pool::ObjectPool;

namespace {
std::vector<int> Row(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    return {a, b, c, d, e, f, g, h, i};
}
std::vector<int> Concat(std::initializer_list<std::vector<int>> rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}
std::vector<int> NeighbourPositions(Map_Endless& map, int pos) {
    NodeVector* list = map.GetNeighborList(NodeIndex::SwitchIndex(pos));
    std::vector<int> out;
    for (NumNode* n : *list) out.push_back(NodeIndex::SwitchIndex(n->Index));
    ObjectPool::Recycle<NodeVector>(list);
    return out;
}
}  // namespace

struct NeighbourCase {
    const char* name;
    std::vector<int> digits;
    int pos;
    std::vector<int> expected;  // positions, in the order next, previous, below, above, diagonals
};

TEST_F(BoardTest, NeighbourRuleCases) {
    const int X = -1;  // a crossed-out digit
    const std::vector<NeighbourCase> cases = {
        {"3 and 7 through a crossed-out run, wrapping",
         Concat({Row(3, X, X, X, X, X, X, X, X), Row(X, X, X, X, X, X, X, X, 7)}),
         0,
         {17, 17}},
        {"from the 7 the scan wraps to the 3",
         Concat({Row(3, X, X, X, X, X, X, X, X), Row(X, X, X, X, X, X, X, X, 7)}),
         17,
         {0, 0}},
        {"column through a crossed-out digit",
         Concat({Row(5, 2, 2, 2, 2, 2, 2, 2, 2), Row(X, 2, 2, 2, 2, 2, 2, 2, 2),
                 Row(5, 2, 2, 2, 2, 2, 2, 2, 2)}),
         0,
         {1, 26, 18, 10}},
        {"diagonal skips a crossed-out digit",
         Concat({Row(4, X, X, X, X, X, X, X, X), Row(X, X, X, X, X, X, X, X, X),
                 Row(X, X, 6, X, X, X, X, X, X)}),
         0,
         {20, 20, 20}},
        {"single active digit has no neighbour", Concat({Row(X, X, X, 8, X, X, X, X, X)}), 3, {}},
        {"partial last row: nothing below the end of the list",
         Concat({Row(1, 2, 3, 4, 5, 6, 7, 8, 9), {1, 2}}),
         8,
         {9, 7}},
        {"partial last row: up from the short row",
         Concat({Row(1, 2, 3, 4, 5, 6, 7, 8, 9), {1, 2}}),
         10,
         {0, 9, 1, 0, 2}},
        {"middle of a full row",
         Concat({Row(1, 2, 3, 4, 5, 6, 7, 8, 9), Row(1, 2, 3, 4, 5, 6, 7, 8, 9),
                 Row(1, 2, 3, 4, 5, 6, 7, 8, 9)}),
         13,
         {14, 12, 22, 4, 3, 5, 21, 23}},
        {"first column: no left diagonals",
         Concat({Row(1, 2, 3, 4, 5, 6, 7, 8, 9), Row(1, 2, 3, 4, 5, 6, 7, 8, 9),
                 Row(1, 2, 3, 4, 5, 6, 7, 8, 9)}),
         9,
         {10, 8, 18, 0, 1, 19}},
    };
    for (const auto& c : cases) {
        auto map = Make<Map_Classic>(c.digits);
        EXPECT_EQ(NeighbourPositions(*map, c.pos), c.expected) << c.name;
    }
}

TEST_F(BoardTest, NeighbourRelationIsSymmetric) {
    Random::Seed(7);
    std::vector<int> digits;
    for (int i = 0; i < 9 * 12 + 4; ++i)
        digits.push_back((Random::Range(0, 3) == 0 ? -1 : 1) * Random::Range(1, 10));
    auto map = Make<Map_Classic>(digits);
    for (int p = 0; p < static_cast<int>(digits.size()); ++p) {
        if (digits[p] < 0) continue;
        for (int q : NeighbourPositions(*map, p)) {
            auto back = NeighbourPositions(*map, q);
            EXPECT_NE(std::find(back.begin(), back.end(), p), back.end()) << p << " -> " << q;
        }
    }
}

TEST_F(BoardTest, PairRuleThroughJudge) {
    struct Case {
        int a, b;
        bool pair;
    };
    const std::vector<Case> cases = {{5, 5, true}, {3, 7, true},  {4, 4, true},  {9, 9, true},
                                     {1, 9, true}, {2, 3, false}, {6, 5, false}, {4, 5, false}};
    for (const auto& c : cases) {
        auto map = Make<Map_Classic>({c.a, c.b});
        EXPECT_EQ(map->Judge(map->NodeList[0], map->NodeList[1]), c.pair) << c.a << "," << c.b;
    }
    // Matching digits that are not neighbours do not pair.
    auto map = Make<Map_Classic>(Concat({Row(3, 1, 2, 1, 2, 1, 2, 3, 1)}));
    EXPECT_FALSE(map->Judge(map->NodeList[0], map->NodeList[7]));
}

TEST_F(BoardTest, CrossingOutTheLastDigitOfARowDeletesItAndRenumbers) {
    auto map = Make<Map_Classic>(
        Concat({Row(1, -2, -3, -4, -5, -6, -7, -8, -9), Row(5, 6, 7, 8, 9, 1, 2, 3, 4), {7, 8}}));
    int indexCalls = 0;
    for (int i = 9; i < 11 + 9; ++i) map->NodeList[i]->OnIndexChange = [&] { ++indexCalls; };
    NumNode* moved = map->NodeList[9];
    map->SetNodeActive(NodeIndex(0, 0), false);
    ASSERT_EQ(map->NodeList.size(), 11u);
    EXPECT_EQ(indexCalls, 11);
    EXPECT_EQ(moved->Index, NodeIndex(0, 0));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(map->NodeList[i]->Index, NodeIndex::SwitchIndex(i));
    // A partly filled last row that becomes all crossed out goes too.
    map->SetNodeActive(NodeIndex(1, 0), false);
    EXPECT_EQ(map->NodeList.size(), 11u);
    map->SetNodeActive(NodeIndex(1, 1), false);
    EXPECT_EQ(map->NodeList.size(), 9u);
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 2u);  // two automatic row deletions
}

TEST_F(BoardTest, SetNodeActiveReturnEmptyOutOfRangeLogsAndChangesNothing) {
    auto map = Make<Map_Classic>({1, 2, 3});
    LogCapture log;
    EXPECT_FALSE(map->SetNodeActiveReturnEmpty(NodeIndex(1, 0), false));
    EXPECT_EQ(log.Count("SetNodeActiveReturnEmpty Error: index=(1,0) i=9 count=3"), 1);
    EXPECT_EQ(Digits(*map), (std::vector<int>{1, 2, 3}));
}

TEST_F(BoardTest, TwoAddsInARowAreDetected) {
    std::vector<int> board = Concat({Row(1, 2, 3, 4, 5, 6, 7, 8, 9), {1}});
    struct Step {
        char action;  // 'a' add, 'm' merge of the first pair found
        bool twice;
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"add add", {{'a', false}, {'a', true}}},
        {"add merge add", {{'a', false}, {'m', false}, {'a', false}}},
        {"third add does not count, fourth does", {{'a', false}, {'a', true}, {'a', false}, {'a', true}}},
    };
    for (const auto& [name, steps] : cases) {
        auto map = Make<Map_Classic>(board);
        for (const Step& s : steps) {
            if (s.action == 'a') {
                map->SpawnNewNodes();
                EXPECT_EQ(map->IsContinuousSpawnTwice(), s.twice) << name;
            } else {
                ASSERT_TRUE(map->ShowTip());
                map->Merge(map->TipList[0], map->TipList[1]);
            }
        }
    }
    // Fewer than ten nodes never count as two adds.
    auto small = Make<Map_Classic>({1, 2});
    small->SpawnNewNodes();
    small->SpawnNewNodes();
    EXPECT_FALSE(small->IsContinuousSpawnTwice());
}

TEST_F(BoardTest, AddCopiesActiveDigitsAndUndoRemovesExactlyThem) {
    auto map = Make<Map_Classic>({1, -2, 3, 4});
    map->SpawnNewNodes();
    EXPECT_EQ(Digits(*map), (std::vector<int>{1, -2, 3, 4, 1, 3, 4}));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(map->NodeList[i]->Index, NodeIndex::SwitchIndex(i));
    map->Undo();
    EXPECT_EQ(Digits(*map), (std::vector<int>{1, -2, 3, 4}));
}

TEST_F(BoardTest, FullBoardRefusesTheAddButStillCountsIt) {
    std::vector<int> digits(181 * 9, 0);
    for (int i = 0; i < static_cast<int>(digits.size()); ++i) digits[i] = 1 + i % 9;
    auto map = Make<Map_Classic>(digits);
    ASSERT_TRUE(map->IsFull());
    map->SpawnNewNodes();
    map->SpawnNewNodes();
    EXPECT_EQ(map->NodeList.size(), digits.size());
    EXPECT_TRUE(map->IsContinuousSpawnTwice());
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
}

TEST_F(BoardTest, AddOnABoardWithoutActiveDigitsLogs) {
    auto map = Make<Map_Classic>({-1, -2});
    LogCapture log;
    map->SpawnNewNodes();
    EXPECT_EQ(log.Count("error CmdCopyActiveNodeToEnd.Do count ==0"), 1);
    EXPECT_EQ(map->NodeList.size(), 2u);
    map->Undo();
    EXPECT_EQ(map->NodeList.size(), 2u);
}

TEST_F(BoardTest, BombAreaAtEdges) {
    std::vector<int> digits;
    for (int i = 0; i < 27; ++i) digits.push_back(1 + i % 9);
    struct Case {
        const char* name;
        int centre;
        int crossedOut;
    };
    const std::vector<Case> cases = {{"top-left corner", 0, 4},
                                     {"top row", 4, 6},
                                     {"first column", 9, 6},
                                     {"middle", 13, 9},
                                     {"bottom-right", 26, 4}};
    for (const auto& c : cases) {
        auto map = Make<Map_Classic>(digits);
        int before = map->GetMapSaver()->CurScore.Value();
        map->Boom(map->NodeList[c.centre]);
        int inactive = 0;
        for (NumNode* n : map->NodeList) inactive += !n->IsActive();
        // A crossed-out block may empty a row; count those cells as well.
        inactive += 27 - static_cast<int>(map->NodeList.size());
        EXPECT_EQ(inactive, c.crossedOut) << c.name;
        EXPECT_EQ(map->GetMapSaver()->CurScore.Value() - before, 10 * 8 * c.crossedOut) << c.name;
    }
    // A bomb on an all-crossed-out area takes nothing and scores 0.
    auto none =
        Make<Map_Classic>(Concat({Row(-1, -2, -3, 4, 5, 6, 7, 8, 9), Row(-1, -2, -3, 4, 5, 6, 7, 8, 9)}));
    none->Boom(none->NodeList[0]);
    EXPECT_EQ(none->GetMapSaver()->CurScore.Value(), 0);
    EXPECT_EQ(none->NodeList.size(), 18u);
}

TEST_F(BoardTest, OfflineMergeCrossesOutWithoutScore) {
    auto map = Make<Map_Classic>({5, 5, 1, 2});
    NetworkCheck::ForceState(ENetworkForce::Offline);
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_FALSE(map->NodeList[0]->IsActive());
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
    NetworkCheck::ForceState(ENetworkForce::Online);
}

TEST_F(BoardTest, WinTest) {
    struct Case {
        const char* name;
        std::vector<int> digits;
        bool won;
    };
    std::vector<int> big(36, -1);
    const std::vector<Case> cases = {{"no active node, small", {-1, -2, -3}, true},
                                     {"one active", {-1, 2, -3}, false},
                                     {"empty", {}, true},
                                     {"more than 27 nodes", big, false}};
    for (const auto& c : cases) {
        auto map = Make<Map_Classic>(c.digits);
        EXPECT_EQ(map->CheckLevelWin(), c.won) << c.name;
    }
}

TEST_F(BoardTest, SavesOncePerFrameAndAnnouncesFull) {
    auto map = Make<Map_Classic>({1, 9, 2, 8});
    std::vector<bool> full;
    MessageCenter::AddListener(MessageID::MAP_IS_FULL,
                               Callback<bool>(this, "full", [&](bool f) { full.push_back(f); }));
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_TRUE(map->IsSaveDue());
    EXPECT_EQ(map->GetMapSaver()->CurNodeList.Value(), "1,9,2,8");  // nothing saved during the change
    map->Tick();
    EXPECT_EQ(map->GetMapSaver()->CurNodeList.Value(), "-1,-9,2,8");
    map->Tick();
    EXPECT_EQ(full, (std::vector<bool>{false}));
}

TEST_F(BoardTest, HintMarksFirstPairInScanOrder) {
    // The 2 at position 1 pairs with the 8 below it and with the 2 at position 3 through the crossed-out 7.
    auto map = Make<Map_Classic>(Concat({Row(1, 2, -7, 2, 3, 4, 1, 3, 4), Row(5, 8, 3, 4, 1, 3, 4, 1, 3)}));
    ASSERT_TRUE(map->ShowTip());
    ASSERT_EQ(map->TipList.size(), 2u);
    EXPECT_EQ(map->TipList[0], map->NodeList[1]);
    EXPECT_EQ(map->TipList[1], map->NodeList[3]);  // next comes before below
    EXPECT_TRUE(map->NodeList[1]->IsTip());
    auto none = Make<Map_Classic>({1, 2, 3});
    EXPECT_FALSE(none->ShowTip());
    EXPECT_FALSE(none->IsCanMerge());
}
