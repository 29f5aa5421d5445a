// Board records: the saved board text, keys, the statistics of merges and their undo, the play timer and
// the tutorial's keeper that records nothing.
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "engine/platform/Time.h"

TEST_F(BoardTest, BoardText) {
    struct Case {
        std::vector<std::pair<int, int>> nodes;  // position, signed digit
        std::string text;
    };
    const std::vector<Case> cases = {{{{0, 5}, {1, -5}, {2, 3}}, "5,-5,3"},
                                     {{{0, 3}, {1, -7}, {4, 9}}, "3,-7,0,0,9"},
                                     {{{2, 4}}, "0,0,4"},
                                     {{}, ""}};
    for (const auto& c : cases) {
        std::vector<NumNode> nodes(c.nodes.size());
        NodeVector list;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            int d = c.nodes[i].second;
            nodes[i].Init(NodeIndex::SwitchIndex(c.nodes[i].first), d < 0 ? -d : d, d > 0);
            list.push_back(&nodes[i]);
        }
        std::string out = "junk";
        MapSaver::WriteNodeList(list, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST_F(BoardTest, KeysAndEmptyBoard) {
    {
        MapSaver saver(EGameMode::Easy);
        EXPECT_EQ(saver.StatisticData.BestScore.Key(), "Easy_key_BestScore");
        EXPECT_EQ(saver.CurNodeList.Key(), "Easy_key_CurNodeList");
        saver.SaveNodeList({});
        EXPECT_TRUE(saver.IsMapEmpty());
        saver.StatisticData.BestScore.SetValue(77);
    }
    MapSaver again(EGameMode::Easy);  // values load from the store
    EXPECT_EQ(again.StatisticData.BestScore.Value(), 77);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("Easy_key_BestScore"), 77);
}

TEST_F(BoardTest, MergeThenUndoKeepsStatisticsExceptUndoRun) {
    auto map = Make<Map_Classic>({1, 1, 2, 2, 3, 3});
    MapSaver& s = *map->GetMapSaver();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    ASSERT_EQ(s.CurSetpWithoutTip.Value(), 1);
    map->Undo();
    EXPECT_EQ(s.StatisticData.TotalMerge.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutTip.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutBomb.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutSwap.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutUndo.Value(), 0);
    EXPECT_EQ(s.StatisticData.MaxStepWhitoutTip.Value(), 1);  // a raised maximum stays
    EXPECT_EQ(s.StatisticData.MaxStepWhitoutUndo.Value(), 1);
}

TEST_F(BoardTest, HintResetsOnlyItsOwnRun) {
    auto map = Make<Map_Classic>({1, 1, 2, 2, 3, 3, 4});
    MapSaver& s = *map->GetMapSaver();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    map->Merge(map->NodeList[2], map->NodeList[3]);
    map->ShowTip();
    EXPECT_EQ(s.CurSetpWithoutTip.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutBomb.Value(), 2);
    map->Merge(map->NodeList[4], map->NodeList[5]);
    EXPECT_EQ(s.CurSetpWithoutTip.Value(), 1);
    EXPECT_EQ(s.StatisticData.MaxStepWhitoutTip.Value(), 2);
}

TEST_F(BoardTest, TimerCountsOnlyWhilePlayingAndFirstWinSetsBestTimer) {
    engine::Time::Reset();
    MapSaver saver(EGameMode::Classic);
    std::vector<int> timer;
    MessageCenter::AddListener(MessageID::MAP_UPDATE_TIMER,
                               Callback<int>(this, "t", [&](int t) { timer.push_back(t); }));
    saver.LevelStart();
    saver.LevelStart();  // registering twice adds nothing
    EXPECT_EQ(Scheduler::Instance().TimerEntryCount(), 1u);
    float now = 0;
    auto second = [&] {
        now += 1.01f;
        engine::Time::SetTime(now);
        Scheduler::Instance().Update();
    };
    second();
    second();
    GameManager::Instance().SetPlayState(true, true);  // paused
    second();
    GameManager::Instance().SetPlayState(true, false);
    second();
    EXPECT_EQ(saver.CurTimer.Value(), 3);
    EXPECT_EQ(saver.StatisticData.TotalTimer.Value(), 3);
    EXPECT_EQ(timer, (std::vector<int>{1, 2, 3}));
    saver.LevelSuccess();
    EXPECT_EQ(saver.StatisticData.BestTimer.Value(), 3);
    EXPECT_EQ(saver.StatisticData.WinGameCount.Value(), 1);
    EXPECT_EQ(Scheduler::Instance().TimerEntryCount(), 0u);
    saver.CurTimer.SetValue(5);
    saver.LevelSuccess();
    EXPECT_EQ(saver.StatisticData.BestTimer.Value(), 3);
    saver.CurTimer.SetValue(2);
    saver.LevelSuccess();
    EXPECT_EQ(saver.StatisticData.BestTimer.Value(), 2);
}

TEST_F(BoardTest, ContinuingKeepsScoreAndNewGameResetsIt) {
    std::vector<int> scores;
    MessageCenter::AddListener(MessageID::MAP_SCORE_CHANGE,
                               Callback<int>(this, "s", [&](int s) { scores.push_back(s); }));
    {
        auto map = Make<Map_Classic>({5, 5, 1, 2});
        map->Merge(map->NodeList[0], map->NodeList[1]);
        map->Tick();
    }
    auto map = std::make_unique<Map_Classic>();
    map->Awake();
    ASSERT_FALSE(map->GetMapSaver()->IsMapEmpty());
    map->Init();  // rebuild from the saved text
    EXPECT_EQ(Digits(*map), (std::vector<int>{-5, -5, 1, 2}));
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 32);
    map->Init(std::vector<int>{1, 2}, true);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
    EXPECT_EQ(scores, (std::vector<int>{0, 32, 0}));
}

TEST_F(BoardTest, DamagedSavedTextStartsEmptyWithAnError) {
    engine::PrefsStore::Current().SetString("Classic_key_CurNodeList", "1,x,3");
    auto map = std::make_unique<Map_Classic>();
    map->Awake();
    LogCapture log;
    map->Init();
    EXPECT_TRUE(map->NodeList.empty());
    EXPECT_GE(log.CountErrors(), 1);
}

TEST_F(BoardTest, TutorialKeeperIgnoresEverything) {
    MapSaver_None saver(EGameMode::Tutorial);
    NumNode node;
    node.Init(NodeIndex(0, 0), 4, true);
    saver.ChangeScore(10);
    saver.DoMerge(true);
    saver.DoDelLine(true);
    saver.SaveNodeList({&node});
    saver.ResetCurrentRecords({&node});
    EXPECT_EQ(saver.CurScore.Value(), 0);
    EXPECT_EQ(saver.StatisticData.TotalMerge.Value(), 0);
    EXPECT_EQ(saver.StatisticData.TotalDelLine.Value(), 0);
    EXPECT_TRUE(saver.IsMapEmpty());
}
