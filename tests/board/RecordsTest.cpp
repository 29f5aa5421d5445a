// Board records: the saved board text, keys, the statistics of merges and their undo, the play timer and
// the tutorial's keeper that records nothing.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "engine/platform/Time.h"

// Positions with no node are written as 0, so a list holding positions 0, 1 and 4 gives
// "3,-7,0,0,9". Nothing is written after the last node, and an empty list gives an empty text.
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
        // Sized once before the loop, because the list holds pointers into this vector and growing
        // it would leave them dangling.
        std::vector<NumNode> nodes(c.nodes.size());
        NodeVector list;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            int d = c.nodes[i].second;
            // The sign carries the crossed-out state: -5 becomes digit 5 with the active flag
            // false, and WriteNodeList has to turn that back into "-5".
            nodes[i].Init(NodeIndex::SwitchIndex(c.nodes[i].first), d < 0 ? -d : d, d > 0);
            list.push_back(&nodes[i]);
        }
        // Starts with leftover text to show that WriteNodeList replaces the string and does not
        // append to it. The empty case depends on this most.
        std::string out = "junk";
        MapSaver::WriteNodeList(list, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST_F(BoardTest, KeysAndEmptyBoard) {
    {
        // A key is the mode name, "_key_" and the field name, so modes keep separate records in
        // one store.
        MapSaver saver(EGameMode::Easy);
        EXPECT_EQ(saver.StatisticData.BestScore.Key(), "Easy_key_BestScore");
        EXPECT_EQ(saver.CurNodeList.Key(), "Easy_key_CurNodeList");
        saver.SaveNodeList({});
        EXPECT_TRUE(saver.IsMapEmpty());
        saver.StatisticData.BestScore.SetValue(77);
    }
    // The first saver is gone by now, so 77 can only come from the store. The key strings are
    // therefore part of the save format: renaming one loses the saved value.
    MapSaver again(EGameMode::Easy);  // values load from the store
    EXPECT_EQ(again.StatisticData.BestScore.Value(), 77);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("Easy_key_BestScore"), 77);
}

TEST_F(BoardTest, MergeThenUndoKeepsStatisticsExceptUndoRun) {
    auto map = Make<Map_Classic>({1, 1, 2, 2, 3, 3});
    MapSaver& s = *map->GetMapSaver();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    ASSERT_EQ(s.CurSetpWithoutTip.Value(), 1);
    // Undo takes back the merge count and the runs, but not the maxima the merge raised on its
    // way.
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
    // The unpaired 4 keeps a live digit in the row through all three merges. Crossed-out digits
    // stay in NodeList while their row does, so indices 2 to 5 still name the pairs 2,2 and 3,3.
    auto map = Make<Map_Classic>({1, 1, 2, 2, 3, 3, 4});
    MapSaver& s = *map->GetMapSaver();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    map->Merge(map->NodeList[2], map->NodeList[3]);
    // The hint ends only the run without hints: it drops from 2 to 0 while the run without bombs
    // stays at 2. The next merge makes it 1, and the maximum keeps the 2 reached before.
    map->ShowTip();
    EXPECT_EQ(s.CurSetpWithoutTip.Value(), 0);
    EXPECT_EQ(s.CurSetpWithoutBomb.Value(), 2);
    map->Merge(map->NodeList[4], map->NodeList[5]);
    EXPECT_EQ(s.CurSetpWithoutTip.Value(), 1);
    EXPECT_EQ(s.StatisticData.MaxStepWhitoutTip.Value(), 2);
}

TEST_F(BoardTest, TimerCountsOnlyWhilePlayingAndFirstWinSetsBestTimer) {
    // The clock is shared, so it goes back to the start before the saver registers its timer; the
    // steps below count from zero.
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
        // Slightly more than a second, so that rounding in the float sum cannot leave a step just
        // short of the next tick.
        now += 1.01f;
        engine::Time::SetTime(now);
        Scheduler::Instance().Update();
    };
    second();
    second();
    // The third step falls in the pause and is dropped, not made up later: four steps of the clock
    // give a timer of 3.
    GameManager::Instance().SetPlayState(true, true);  // paused
    second();
    GameManager::Instance().SetPlayState(true, false);
    second();
    EXPECT_EQ(saver.CurTimer.Value(), 3);
    EXPECT_EQ(saver.StatisticData.TotalTimer.Value(), 3);
    EXPECT_EQ(timer, (std::vector<int>{1, 2, 3}));
    // The first win stores its 3 seconds as the best time, though no earlier time exists to beat.
    // After that only a shorter time replaces it: 5 leaves 3 standing, 2 takes its place.
    saver.LevelSuccess();
    EXPECT_EQ(saver.StatisticData.BestTimer.Value(), 3);
    EXPECT_EQ(saver.StatisticData.WinGameCount.Value(), 1);
    // Winning also takes the timer off the scheduler, so the count is back to none.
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
        // The tick comes before the scope ends, so that the merged board is in the store when the
        // second map looks for it.
        map->Tick();
    }
    // Built by hand and not through Make, since the test must look at the saved state between
    // Awake and Init.
    auto map = std::make_unique<Map_Classic>();
    map->Awake();
    ASSERT_FALSE(map->GetMapSaver()->IsMapEmpty());
    map->Init();  // rebuild from the saved text
    // The merged fives come back crossed out, as negative digits, and the score of 32 comes back
    // with them.
    EXPECT_EQ(Digits(*map), (std::vector<int>{-5, -5, 1, 2}));
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 32);
    // Digits passed in with true start a new game, which sets the score to 0; Init without
    // arguments continues the old one.
    map->Init(std::vector<int>{1, 2}, true);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);
    // Building, merging, rebuilding and starting anew send three messages in all, so an extra or
    // repeated score message fails here too.
    EXPECT_EQ(scores, (std::vector<int>{0, 32, 0}));
}

TEST_F(BoardTest, DamagedSavedTextStartsEmptyWithAnError) {
    // One unreadable entry spoils the whole text: the board stays empty and does not keep the 1
    // and the 3.
    engine::PrefsStore::Current().SetString("Classic_key_CurNodeList", "1,x,3");
    auto map = std::make_unique<Map_Classic>();
    map->Awake();
    // Created after Awake, so only errors logged by Init are counted.
    LogCapture log;
    map->Init();
    EXPECT_TRUE(map->NodeList.empty());
    EXPECT_GE(log.CountErrors(), 1);
}

TEST_F(BoardTest, TutorialKeeperIgnoresEverything) {
    MapSaver_None saver(EGameMode::Tutorial);
    NumNode node;
    // A live digit, so that the empty map at the end comes from the keeper ignoring the save and
    // not from an empty list.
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

// The board text of a long board is stored in pieces of nine rows, so a move rewrites one short value and
// not the whole board; short boards and saves written whole read as before.
namespace {
// Counts the board texts written to the store, by key.
class CountingStore : public engine::MemoryPrefsStore {
  public:
    std::map<std::string, int> writes;
    // Counts the write, then passes it on so that reads still work. Deleted keys are not counted.
    void SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        MemoryPrefsStore::SetString(key, value);
    }
};

// Digits run 1 to 9 and start over, and the cell at crossedAt gets a minus sign; the default -1
// matches no cell. BoardOf(11, 2) gives "1,2,-3,4,5,6,7,8,9,1,2".
std::string BoardOf(int cells, int crossedAt = -1) {
    std::string text;
    for (int i = 0; i < cells; ++i)
        text += (i ? "," : "") + std::string(i == crossedAt ? "-" : "") + std::to_string(i % 9 + 1);
    return text;
}
}  // namespace

TEST_F(BoardTest, ALongBoardIsStoredInPiecesAndAMoveRewritesOnlyItsPiece) {
    auto owned = std::make_unique<CountingStore>();
    // Taken before the pointer is moved away: Install gets the ownership, and the test goes on
    // reading the counts through this reference.
    CountingStore& store = *owned;
    engine::PrefsStore::Install(std::move(owned));
    const std::string key = "Easy_key_CurNodeList";
    const std::string board = BoardOf(180 * 9);
    {
        MapSaver saver(EGameMode::Easy);
        saver.CurNodeList.SetValue(board);
        const int piece = BoardTextItem::kPieceCells, pieces = 180 * 9 / piece;
        // A long board leaves only "@" and the number of pieces under its main key. Pieces of nine
        // rows hold 81 cells, so 1620 cells make "@20", with the pieces under ".0" to ".19".
        EXPECT_EQ(store.GetString(key), "@" + std::to_string(pieces));
        const std::string last = key + "." + std::to_string(pieces - 1);
        // The text of all cells before the last piece is cut off, and one more character for the
        // comma between them: a piece is stored without a leading comma.
        EXPECT_EQ(store.GetString(last), board.substr(BoardOf((pieces - 1) * piece).size() + 1));
        store.writes.clear();
        // A digit crossed out in the second piece.
        saver.CurNodeList.SetValue(BoardOf(180 * 9, piece + 5));
        // The whole map is compared, so this also proves that the main key was not rewritten: the
        // number of pieces is the same.
        EXPECT_EQ(store.writes, (std::map<std::string, int>{{key + ".1", 1}}));
        EXPECT_EQ(saver.CurNodeList.Value(), BoardOf(180 * 9, piece + 5));
    }
    MapSaver again(EGameMode::Easy);  // the pieces read back as the whole text
    EXPECT_EQ(again.CurNodeList.Value(), BoardOf(180 * 9, BoardTextItem::kPieceCells + 5));
    // Back to one piece: stored whole again, and the pieces are gone.
    again.CurNodeList.SetValue(BoardOf(BoardTextItem::kPieceCells));
    EXPECT_EQ(store.GetString(key), BoardOf(BoardTextItem::kPieceCells));
    // Pieces left behind would be stale data under keys that the main text no longer refers to.
    EXPECT_FALSE(store.HasKey(key + ".0"));
    EXPECT_FALSE(store.HasKey(key + ".1"));
}

// Moves as the board makes them, one after another: each rewrites only the pieces it touches, and the store
// reads back the text as it stands after every one.
TEST_F(BoardTest, RemovedAndAddedRowsRewriteOnlyThePiecesTheyTouch) {
    auto owned = std::make_unique<CountingStore>();
    CountingStore& store = *owned;
    engine::PrefsStore::Install(std::move(owned));
    std::vector<int> cells(180 * 9);
    // A fixed seed with plain modulo gives the same board on each run and platform; the standard
    // fixes the output of mt19937 but not that of its distributions.
    std::mt19937 digits(7);  // a board without repeats, so each change is seen where it was made
    for (int& c : cells) c = static_cast<int>(digits() % 9) + 1;
    auto text = [&] {
        std::string t;
        for (size_t i = 0; i < cells.size(); ++i) t += (i ? "," : "") + std::to_string(cells[i]);
        return t;
    };
    MapSaver saver(EGameMode::Easy);
    saver.CurNodeList.SetValue(text());
    struct Move {
        const char* name;
        std::function<void()> apply;
        // An upper limit for the pieces alone; the main key with the count is left out of the
        // tally below.
        int mostPieces;  // the pieces it may write
    };
    // The moves build on one another, so their order matters: 1620 cells become 1611, 1602, 1611
    // again, then 1711. Indices such as 702, the start of row 78, are only right for the size at
    // that point.
    const std::vector<Move> moves = {
        {"a digit crossed out", [&] { cells[400] = -cells[400]; }, 1},
        {"a row removed in the middle", [&] { cells.erase(cells.begin() + 702, cells.begin() + 711); }, 1},
        {"the first row removed", [&] { cells.erase(cells.begin(), cells.begin() + 9); }, 1},
        {"the removed row put back (undo)", [&] { cells.insert(cells.begin(), 9, 5); }, 1},
        {"an add of a hundred digits", [&] { cells.insert(cells.end(), 100, 7); }, 4},
        {"a digit of the last row crossed out", [&] { cells.back() = -7; }, 1},
        {"two digits far apart crossed out", [&] { cells[10] = -cells[10], cells[1500] = -cells[1500]; }, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        m.apply();
        store.writes.clear();
        saver.CurNodeList.SetValue(text());
        int pieces = 0;
        // Adds 1 for a written key other than the main one, so a piece written twice still counts
        // once.
        for (auto& [key, n] : store.writes) pieces += key != saver.CurNodeList.Key();
        EXPECT_LE(pieces, m.mostPieces);
        // A second saver reads the store afresh; asking the first one could just return the text
        // it still holds in memory.
        MapSaver again(EGameMode::Easy);
        EXPECT_EQ(again.CurNodeList.Value(), text());
    }
}

TEST_F(BoardTest, SavedBoardTextsLoadWholeOrInPiecesAndAMissingPieceIsADamagedBoard) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    const std::string key = "Classic_key_CurNodeList";
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string expected;  // empty: the board is damaged
    };
    // Long enough to be split if saved now, yet stored under the main key without "@": such a text
    // must still load.
    const std::string longBoard = BoardOf(1000);
    const std::vector<Case> cases = {
        {"a whole text of an older save", [&] { store.SetString(key, longBoard); }, longBoard},
        {"pieces, one emptied by removed rows",
         [&] {
             store.SetString(key, "@3");
             store.SetString(key + ".0", "1,2");
             // An empty piece is valid and must add neither a digit nor a second comma, or the
             // text would read "1,2,,-3,4".
             store.SetString(key + ".1", "");
             store.SetString(key + ".2", "-3,4");
         },
         "1,2,-3,4"},
        {"a piece missing",
         [&] {
             store.SetString(key, "@3");
             store.SetString(key + ".0", "1,2");
             store.SetString(key + ".1", "3");
             // The case before left "-3,4" under this key. Without the delete, all three pieces
             // would be found and the board would load as "1,2,3,-3,4".
             store.DeleteKey(key + ".2");
         },
         ""},
        {"a broken count", [&] { store.SetString(key, "@x"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        auto map = std::make_unique<Map_Classic>();
        map->Awake();
        LogCapture log;
        map->Init();
        if (c.expected.empty()) {
            EXPECT_TRUE(map->NodeList.empty());
            // Exactly one message, however the record is damaged: a missing piece and a broken
            // count are both reported once by Init.
            EXPECT_EQ(log.Count("board is damaged"), 1);
        } else {
            std::string text;
            MapSaver::WriteNodeList(map->NodeList, text);
            EXPECT_EQ(text, c.expected);
        }
    }
}
