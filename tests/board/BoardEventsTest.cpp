// The board events: what a board reports, in which order around its own records, and a board played with
// no events handed in (the defaults of a board on its own).
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"

namespace {
// Notes every report with the board's win count at that moment, so the order around the records shows.
struct RecordingEvents : IBoardEvents {
    std::vector<std::string> seen;
    MapBase* board = nullptr;
    bool online = true;
    int Wins() const { return board ? board->GetMapSaver()->StatisticData.WinGameCount.Value() : -1; }
    bool ScoresCount() override { return online; }
    void OnLevelEnter(EGameMode) override { seen.push_back("enter"); }
    void OnLevelWin(EGameMode, int, int score) override {
        seen.push_back("win score " + std::to_string(score) + " wins " + std::to_string(Wins()));
    }
    void OnWinRecorded(EGameMode) override { seen.push_back("recorded wins " + std::to_string(Wins())); }
    void OnPairTaken() override { seen.push_back("pair"); }
    void OnScoreAdded(int score) override { seen.push_back("score " + std::to_string(score)); }
};

class BoardEventsTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        LevelManager::Instance().SetEvents(&events);
    }
    void TearDown() override {
        LevelManager::Instance().SetEvents(nullptr);
        BoardTest::TearDown();
    }
    // A Classic board made current for the level manager too, so its win runs the win sequence.
    std::unique_ptr<Map_Classic> Current(const std::vector<int>& digits) {
        auto map = Make<Map_Classic>(digits);
        LevelManager::Instance().GameMode = EGameMode::Classic;
        LevelManager::Instance().CurMap = map.get();
        events.board = map.get();
        return map;
    }
    RecordingEvents events;
};
}  // namespace

TEST_F(BoardEventsTest, LastPairReportsTheWinBeforeAndAfterTheBoardRecordsIt) {
    auto map = Current({1, 9});
    LevelManager::Instance().LevelStart();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    // A 1-9 pair in the top row scores (8 + 8) * 2, and the row it empties adds 8 * 10.
    const std::vector<std::string> expected = {"enter", "pair", "score 112", "win score 112 wins 0",
                                               "recorded wins 1"};
    EXPECT_EQ(events.seen, expected);
    EXPECT_TRUE(map->NodeList.empty());  // the won board was cleaned
}

TEST_F(BoardEventsTest, OfflineScoresDoNotCountNorReachTheGame) {
    events.online = false;
    auto map = Current({1, 9, 5});
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"pair"}));
}

TEST_F(BoardEventsTest, ABoardWithNoEventsHandedInStillRecordsAndCleansItsWin) {
    LevelManager::Instance().SetEvents(nullptr);
    auto map = Current({1, 9});
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_EQ(map->GetMapSaver()->StatisticData.WinGameCount.Value(), 1);
    EXPECT_GT(map->GetMapSaver()->CurScore.Value(), 0);  // a board on its own counts its scores
    EXPECT_TRUE(map->NodeList.empty());
    EXPECT_TRUE(events.seen.empty());
}
