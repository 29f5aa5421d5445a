// Saved games read back from a store that someone else wrote: board texts that are not boards, boards larger
// than play can make, and counters saved at the limit of int.
#include <climits>

#include "FlowTestSupport.h"
#include "foundation/MDebug.h"

namespace {

TEST(SavedBoardText, ReadsOnlyDigitListsWithinTheMode) {
    struct Case {
        // A std::string and not a char pointer, because one row holds a zero byte in the middle
        // and would be cut short there.
        std::string text;
        bool ok;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"", true, {}},
        {"1,-2,0,9", true, {1, -2, 0, 9}},
        {"-0,5", true, {0, 5}},
        {"abc", false, {}},
        {"1;2;3", false, {}},
        {"1.5", false, {}},
        {std::string("1,\0,2", 5), false, {}},
        {"1, 2", false, {}},
        {"1,,2", false, {}},
        {"1,", false, {}},
        {"12", false, {}},
        {"99", false, {}},
        {"1000000", false, {}},
        {"-77", false, {}},
        {"-2147483648", false, {}},
        {"2147483647", false, {}},
        {"99999999999999999999", false, {}},
    };
    for (const Case& c : cases) {
        // The list starts with a stray 7, so a reader that left its output alone on failure, or
        // appended on success, would be caught.
        std::vector<int> cells = {7};
        std::string why;
        EXPECT_EQ(MapBase::ReadSavedBoard(c.text, 100, cells, why), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(cells, c.cells) << '"' << c.text << '"';
        // The reason is filled exactly when the text is refused.
        EXPECT_EQ(why.empty(), c.ok) << '"' << c.text << '"';
    }
    // One cell plus 99 more gives 100, the largest list the limit passed below allows.
    std::string full = "1";
    for (int i = 1; i < 100; ++i) full += ",1";
    std::vector<int> cells;
    std::string why;
    EXPECT_TRUE(MapBase::ReadSavedBoard(full, 100, cells, why));
    EXPECT_EQ(cells.size(), 100u);
    EXPECT_FALSE(MapBase::ReadSavedBoard(full + ",1", 100, cells, why))
        << "one cell more than the mode holds";
    EXPECT_EQ(why, "more than 100 cells");
}

class SavedGameDamageTest : public FlowTest {
  protected:
    // Joins copies of a cell with commas and no trailing one: ("1", 3) gives "1,1,1". The first
    // copy is placed before the loop, so a count of 0 still yields one cell.
    static std::string Repeat(const std::string& cell, size_t count) {
        std::string out = cell;
        for (size_t i = 1; i < count; ++i) out += "," + cell;
        return out;
    }
};

// A damaged board opens its mode on a new, playable board, and the damage leaves the store.
TEST_F(SavedGameDamageTest, DamagedBoardStartsANewGameInItsPlace) {
    struct Case {
        EGameMode mode;
        std::string text;
    };
    const std::string endlessTooLarge = Repeat("1", 9 * 10000);  // far more rows than any add can make
    // The two long rows hold nothing but valid digits, so their size is the only ground for
    // refusing them.
    const Case cases[] = {
        {EGameMode::Dynamic, "abc"},
        {EGameMode::Classic, "1;2;3"},
        {EGameMode::Easy, "1.5"},
        {EGameMode::Dynamic, std::string("3,\0", 3)},
        {EGameMode::Easy, "1,12,3"},
        {EGameMode::Dynamic, "-2147483648,5"},
        {EGameMode::Survival, "5,1000000"},
        {EGameMode::Dynamic, endlessTooLarge},
        {EGameMode::Survival, Repeat("1", 109)},
    };
    for (const Case& c : cases) {
        // The trace is cut to 20 characters because the largest text runs to 90000 cells.
        SCOPED_TRACE(std::string(ToString(c.mode)) + " \"" + c.text.substr(0, 20) + "\"");
        const std::string key = std::string(ToString(c.mode)) + "_key_CurNodeList";
        // Stored before the restart, so that the game started after it finds the damaged text.
        engine::PrefsStore::Current().SetString(key, c.text);
        Restart();
        // A new capture for each row, begun after the restart: the one message expected must come
        // from opening the mode.
        LogCapture log;
        gm().SetGameMode(c.mode);
        EXPECT_EQ(log.Count("board is damaged"), 1);
        ASSERT_NE(CurMap(), nullptr);
        EXPECT_FALSE(CurMap()->NodeList.empty()) << "a new board to play";
        EXPECT_LE(CurMap()->NodeList.size(), CurMap()->MaxSavedCells());
        for (const NumNode* n : CurMap()->NodeList) {
            EXPECT_GE(n->Number(), 1);
            EXPECT_LE(n->Number(), 9);
        }
        EXPECT_TRUE(gm().IsPlaying());
        // The store is read after a frame has run, by which time the new board must have replaced
        // the damaged text.
        Frames(1);
        const std::string saved = engine::PrefsStore::Current().GetString(key, "");
        std::vector<int> cells;
        std::string why;
        EXPECT_TRUE(MapBase::ReadSavedBoard(saved, CurMap()->MaxSavedCells(), cells, why)) << why;
        // Needed beside the check above, since an empty text also reads as a good board and a
        // missing key gives an empty text.
        EXPECT_FALSE(cells.empty());
        gm().BackToMenu();
    }
}

TEST_F(SavedGameDamageTest, CountersSavedAtTheLimitStayThere) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // The two fives lead the board so that cells 0 and 1 are a pair to merge.
    store.SetString("Dynamic_key_CurNodeList", "5,5,1,2,3,4,6,7,8");
    // One below the limit: even a single point, multiplied by the saved INT_MAX, carries the sum
    // past int.
    store.SetInt("Dynamic_key_CurScore", INT_MAX - 1);
    store.SetInt("Dynamic_key_TotalMerge", INT_MAX);
    store.SetInt("Dynamic_key_CurSetpWithoutTip", INT_MAX);
    store.SetInt("key_Map_Dynamic_ScoreMultiple", INT_MAX);
    store.SetInt("key_Map_Dynamic_DelLineCount", INT_MAX);
    Restart();
    gm().SetGameMode(EGameMode::Dynamic);
    // Nine digits show that the saved board was read and that cells 0 and 1 exist for the merge.
    ASSERT_EQ(Digits(*dynamic).size(), 9u);
    dynamic->Merge(dynamic->NodeList[0], dynamic->NodeList[1]);
    EXPECT_EQ(dynamic->GetMapSaver()->CurScore.Value(), INT_MAX) << "the multiplied score stops at the limit";
    EXPECT_EQ(dynamic->GetMapSaver()->StatisticData.TotalMerge.Value(), INT_MAX);
    EXPECT_EQ(dynamic->GetMapSaver()->CurSetpWithoutTip.Value(), INT_MAX);
    EXPECT_EQ(dynamic->DelLineCount->Value(), INT_MAX);
    EXPECT_EQ(dynamic->ScoreMultiple->Value(), INT_MAX);
}

}  // namespace
