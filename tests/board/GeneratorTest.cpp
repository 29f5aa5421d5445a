// Number generation: the no-pair board, planted pairs, the plain draw's pool, and the adaptive difficulty
// streak with the remote switch on and off.
#include <algorithm>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"

namespace {
// Fresh-board neighbours of cell i among 27: row order with wrap, column, diagonals.
bool FreshNeighbours(int a, int b) {
    if ((a + 1) % 27 == b || (b + 1) % 27 == a) return true;
    int ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
    return std::abs(ra - rb) <= 1 && std::abs(ca - cb) <= 1 && a != b && !(ra == rb);
}
}  // namespace

TEST_F(BoardTest, NoPairBoardHasNoPossibleMove) {
    MapRandomNoMerge gen;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        gen.Seed(seed);
        std::vector<int> digits = gen.GetRamdomMap(0);
        ASSERT_EQ(digits.size(), 27u);
        for (int d : digits) ASSERT_TRUE(d >= 1 && d <= 9);
        auto map = Make<Map_Classic>(digits);
        ASSERT_FALSE(map->IsCanMerge()) << "seed " << seed;
        // Before mirroring cell 26 never equals cell 0; mirroring keeps that as "no pair".
        ASSERT_FALSE(digits[26] == digits[0] || digits[26] + digits[0] == 10);
    }
}

TEST_F(BoardTest, PlantedPairsAreFreshNeighboursAndNeverVertical) {
    MapRandomNoMerge gen;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        gen.Seed(seed);
        int asked = 1 + static_cast<int>(seed % 20);
        std::vector<int> digits = gen.GetRamdomMap(asked);
        const auto& pairs = gen.LastPlantedPairs();
        if (asked <= 5) {
            ASSERT_EQ(static_cast<int>(pairs.size()), asked);
        }
        if (asked > 13) {
            ASSERT_LT(static_cast<int>(pairs.size()), asked);
        }
        for (auto [a, b] : pairs) {
            ASSERT_TRUE(FreshNeighbours(a, b)) << a << "," << b;
            ASSERT_NE(a % 9 == b % 9 && std::abs(a - b) == 9, true) << "vertical " << a << "," << b;
            ASSERT_TRUE(digits[a] == digits[b] || digits[a] + digits[b] == 10);
        }
        auto map = Make<Map_Classic>(digits);
        ASSERT_TRUE(map->IsCanMerge());
    }
}

TEST_F(BoardTest, PlainDrawTakesEachDigitAtMostEightTimes) {
    for (int k = 0; k < 200; ++k) {
        std::vector<int> digits = MapRandomHandler::GetRamdomMap(-1);
        ASSERT_EQ(digits.size(), 27u);
        for (int d = 1; d <= 9; ++d) ASSERT_LE(std::count(digits.begin(), digits.end(), d), 8);
    }
}

TEST_F(BoardTest, AdaptiveStreakFollowsWinsAndLosses) {
    MapRandomManager& m = MapRandomManager::Instance();
    m.Initialize();
    LevelManager::Instance().Tuning = {2, 2};
    for (int i = 0; i < 3; ++i) m.GetRamdomMap();
    EXPECT_EQ(m.StartGameCount(), 0);  // switch off: plain draws, counters untouched

    LevelManager::Instance().Tuning.DifficultyController = 1;
    // Counted by the planted pairs of the last board the generator made.
    auto pairs = [&] {
        m.GetRamdomMap();
        return static_cast<int>(MapRandomHandler::NoMergeGenerator().LastPlantedPairs().size());
    };
    struct Step {
        bool win;
        int pairs;
        int streak;
    };
    const std::vector<Step> steps = {
        {false, 7, 0},  {false, 7, 0},  {false, 7, 0},                   // the first three boards
        {false, 5, -1}, {false, 5, -2}, {false, 7, -3}, {false, 7, -4},  // no wins
        {true, 5, 1},   {true, 5, 2},   {true, 4, 3},                    // a win before each board
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].win) m.GameWin();
        EXPECT_EQ(pairs(), steps[i].pairs) << "board " << i;
        EXPECT_EQ(m.ContinuousResult(), steps[i].streak) << "board " << i;
    }
}
