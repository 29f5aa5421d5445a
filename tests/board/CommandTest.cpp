// Commands and undo: scoring of pairs, row bonuses and bombs, one undo restoring everything a move caused,
// adds with random digits, and the undo-availability message.
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"

namespace {
std::vector<int> Rows(std::initializer_list<std::vector<int>> rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}
}  // namespace

TEST_F(BoardTest, PairScores) {
    struct Case {
        int a, b, score;
    };
    // Weight 8 in the top rows; a ten-sum pair (5-5 included) scores double, other equal pairs do not.
    const std::vector<Case> cases = {{5, 5, 32}, {4, 4, 16}, {3, 7, 32}, {9, 9, 16}};
    for (const auto& c : cases) {
        auto map = Make<Map_Classic>({c.a, c.b, 1, 2});
        map->Merge(map->NodeList[0], map->NodeList[1]);
        EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), c.score) << c.a << "," << c.b;
    }
}

TEST_F(BoardTest, PairEmptyingItsRowIsUndoneInOneStep) {
    const std::vector<int> start = Rows({{3, -1, -1, -1, -1, -1, -1, -1, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    auto map = Make<Map_Classic>(start);
    map->Merge(map->NodeList[0], map->NodeList[8]);
    EXPECT_EQ(map->NodeList.size(), 9u);
    // Pair 3+7 doubled (2 x 16) plus the row bonus of 10 x 8 for the digit that emptied the row.
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 32 + 80);
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalDelLine.Value(), 1);
    map->Undo();
    EXPECT_EQ(Digits(*map), start);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalDelLine.Value(), 0);
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
}

TEST_F(BoardTest, PairEmptyingTwoRowsEarnsTwoBonuses) {
    const std::vector<int> start = Rows({{-1, -1, -1, -1, -1, -1, -1, -1, 4},
                                         {6, -1, -1, -1, -1, -1, -1, -1, -1},
                                         {1, 2, 3, 1, 2, 3, 1, 2, 3}});
    auto map = Make<Map_Classic>(start);
    ASSERT_TRUE(map->Judge(map->NodeList[8], map->NodeList[9]));
    map->Merge(map->NodeList[8], map->NodeList[9]);
    EXPECT_EQ(map->NodeList.size(), 9u);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 32 + 80 + 80);
    map->Undo();
    EXPECT_EQ(Digits(*map), start);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
}

TEST_F(BoardTest, BombEmptyingTwoRowsIsUndoneWithoutRowBonus) {
    const std::vector<int> start = Rows({{1, 2, -3, -4, -5, -6, -7, -8, -9},
                                         {3, 4, -3, -4, -5, -6, -7, -8, -9},
                                         {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    auto map = Make<Map_Classic>(start);
    map->Boom(map->NodeList[0]);
    EXPECT_EQ(map->NodeList.size(), 9u);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 10 * 8 * 4);  // four live cells, no bonus
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalMerge.Value(), 0);
    map->Undo();
    EXPECT_EQ(Digits(*map), start);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
}

TEST_F(BoardTest, UndoWithOnlyAutomaticCommandsUndoesThemAll) {
    const std::vector<int> start =
        Rows({{-1, -1, -1, -1, -1, -1, -1, -1, 5}, {-1, -1, -1, -1, -1, -1, -1, -1, 6}, {1}});
    auto map = Make<Map_Classic>(start);
    map->SetNodeActive(NodeIndex(0, 8), false);
    map->SetNodeActive(NodeIndex(0, 8), false);  // the former second row, now first
    ASSERT_EQ(MapCmdManager::Instance().CommandCount(), 2u);
    std::vector<bool> canUndo;
    MessageCenter::AddListener(MessageID::MAP_CAN_UNDO,
                               Callback<bool>(this, "undo", [&](bool b) { canUndo.push_back(b); }));
    MapCmdManager::Instance().UndoLastCommand();
    EXPECT_EQ(map->NodeList.size(), start.size());
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
    EXPECT_EQ(canUndo, (std::vector<bool>{false}));
}

TEST_F(BoardTest, CanUndoMessage) {
    auto map = Make<Map_Classic>({1, 1, 2, 2, 3});
    std::vector<bool> canUndo;
    MessageCenter::AddListener(MessageID::MAP_CAN_UNDO,
                               Callback<bool>(this, "undo", [&](bool b) { canUndo.push_back(b); }));
    map->Merge(map->NodeList[0], map->NodeList[1]);
    map->Merge(map->NodeList[2], map->NodeList[3]);
    map->Undo();
    map->Undo();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    // A new game drops what was left to undo and says so.
    MapCmdManager::Instance().StartGame();
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
    EXPECT_EQ(canUndo, (std::vector<bool>{true, true, true, false, true, false}));
    // The listener writes into this test's locals: it must go before tear-down clears the stack again.
    MessageCenter::RemoveListener(MessageID::MAP_CAN_UNDO, Callback<bool>(this, "undo", [](bool) {}));
}

TEST_F(BoardTest, SwapExchangesAndUndoes) {
    auto map = Make<Map_Classic>({1, 2, 3});
    map->SwapNodeNumber(map->NodeList[0], map->NodeList[2]);
    EXPECT_EQ(Digits(*map), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalMerge.Value(), 0);
    map->Undo();
    EXPECT_EQ(Digits(*map), (std::vector<int>{1, 2, 3}));
}

TEST_F(BoardTest, ChangeNodeNumberOfAForeignNodeLogs) {
    auto map = Make<Map_Classic>({1, 2});
    NumNode stranger;
    LogCapture log;
    map->ChangeNodeNumber(&stranger, 5, false);
    map->ChangeNodeNumber(nullptr, 5, false);
    EXPECT_EQ(log.Count("ChangeNodeNumber 修改失败，没有该节点"), 1);
    EXPECT_FALSE(map->IsSaveDue());
}

TEST_F(BoardTest, AddWithRandomDigitsCopiesAsManyDigits) {
    LevelManager::Instance().Tuning.IncreaseController = 1;
    std::vector<int> start(40, 5);
    start[3] = -5;
    auto map = Make<Map_Classic>(start);
    map->SpawnNewNodes();
    LevelManager::Instance().Tuning.IncreaseController = 2;
    ASSERT_EQ(map->NodeList.size(), 40u + 39u);
    int notFive = 0;
    for (size_t i = 40; i < map->NodeList.size(); ++i) {
        ASSERT_TRUE(map->NodeList[i]->IsActive());
        ASSERT_GE(map->NodeList[i]->Number(), 1);
        ASSERT_LE(map->NodeList[i]->Number(), 9);
        notFive += map->NodeList[i]->Number() != 5;
    }
    EXPECT_GT(notFive, 10);  // 39 uniform digits: all fives is (1/9)^39
    map->Undo();
    EXPECT_EQ(Digits(*map), start);
}
