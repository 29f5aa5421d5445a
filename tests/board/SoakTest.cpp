// Invariant soak per endless mode: seeded random play (merges, adds, bombs, swaps, undos) checking after
// every action that positions match list indices and no emptied row remains, and (every fourth action)
// that the saved text rebuilds the same board; then undoing everything restores the starting board, score and
// statistics exactly.
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/BoardViews.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "foundation/CommonFunction.h"
#include "foundation/ObjectPool.h"

using Extend::Pool::ObjectPool;

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr int kActions = 10000;  // sanitizer builds run about ten times slower
#else
constexpr int kActions = 100000;
#endif

// Every node gets a view so play runs the on-screen paths (gift hooks, fly-score messages) too.
struct NullView : ICellView {
    void AnimateNumber(int) override {}
    BoardPoint AnchoredPosition() const override { return {}; }
};

struct Snapshot {
    std::vector<int> digits;
    int score, merges, lines;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const MapBase& map) {
    const MapSaver& s = *map.GetMapSaver();
    std::vector<int> d;
    for (const NumNode* n : map.NodeList) d.push_back(n->IsActive() ? n->Number() : -n->Number());
    return {d, s.CurScore.Value(), s.StatisticData.TotalMerge.Value(), s.StatisticData.TotalDelLine.Value()};
}

::testing::AssertionResult Invariants(const Map_Endless& map, bool checkText) {
    const int n = static_cast<int>(map.NodeList.size());
    for (int i = 0; i < n; ++i)
        if (map.NodeList[i]->Index != NodeIndex::SwitchIndex(i))
            return ::testing::AssertionFailure()
                   << "position " << i << " has index " << map.NodeList[i]->Index.ToString();
    for (int row = 0; row * 9 < n; ++row)
        if (map.IsLineEmpty(NodeIndex(row, 0)))
            return ::testing::AssertionFailure() << "emptied row " << row << " remains";
    if (!checkText) return ::testing::AssertionSuccess();
    std::string text;
    MapSaver::WriteNodeList(map.NodeList, text);
    std::vector<int> rebuilt = text.empty() ? std::vector<int>{} : CommonFunction::ToIntList(text, ',');
    if (rebuilt.size() != map.NodeList.size())
        return ::testing::AssertionFailure() << "saved text has another length";
    for (int i = 0; i < n; ++i) {
        const NumNode* node = map.NodeList[i];
        if (rebuilt[i] != (node->IsActive() ? node->Number() : -node->Number()))
            return ::testing::AssertionFailure() << "saved text differs at " << i;
    }
    return ::testing::AssertionSuccess();
}

template <class Board>
void Soak(BoardTest& t, Board& map, uint32_t seed) {
    Random::Seed(seed);
    NullView view;
    const Snapshot start = Take(map);
    int merges = 0, adds = 0, bombs = 0, swaps = 0, undos = 0;
    for (int step = 0; step < kActions; ++step) {
        for (NumNode* node : map.NodeList) node->Item = &view;
        const int n = static_cast<int>(map.NodeList.size());
        // A cleared board is won; play on from before the winning move.
        const int roll = n == 0 ? 99 : Random::Range(0, 100);
        if (roll < 60 && n > 0) {
            // A merge: the hint's pair half the time, else a random digit and a matching neighbour.
            NumNode *a = nullptr, *b = nullptr;
            if (roll < 30 && map.ShowTip()) {
                a = map.TipList[0];
                b = map.TipList[1];
            } else {
                a = map.NodeList[Random::Range(0, n)];
                NodeVector* list = map.GetNeighborList(a->Index);
                for (NumNode* q : *list)
                    if (a->IsActive() && map.Judge(a, q)) b = q;
                ObjectPool::Recycle<NodeVector>(list);
            }
            if (a && b && map.Judge(a, b)) {
                map.Merge(a, b);
                ++merges;
            }
        } else if (roll < 63) {
            map.SpawnNewNodes();
            ++adds;
        } else if (roll < 72 && n > 0) {
            map.Boom(map.NodeList[Random::Range(0, n)]);
            ++bombs;
        } else if (roll < 77 && n > 1) {
            map.SwapNodeNumber(map.NodeList[Random::Range(0, n)], map.NodeList[Random::Range(0, n)]);
            ++swaps;
        } else {
            map.Undo();
            ++undos;
        }
        map.Tick();
        // The text round trip is the costly check: every fourth action and the last.
        ASSERT_TRUE(Invariants(map, step % 4 == 0 || step == kActions - 1)) << "after step " << step;
    }
    EXPECT_GT(merges, kActions / 10);
    EXPECT_GT(adds + bombs + swaps + undos, kActions / 10);
    while (MapCmdManager::Instance().CommandCount() > 0) map.Undo();
    EXPECT_TRUE(Take(map) == start) << "undo back to the start differs";
    EXPECT_EQ(Take(map).score, start.score);
    (void)t;
}
}  // namespace

TEST_F(BoardTest, SoakClassic) {
    auto map = Make<Map_Classic>(MapRandomHandler::GetRamdomMap(5));
    Soak(*this, *map, 101);
}

TEST_F(BoardTest, SoakDynamic) {
    auto map = Make<Map_Dynamic>(MapRandomHandler::GetRamdomMap(5));
    map->ScoreMultiple->SetValue(3);
    Soak(*this, *map, 202);
}

TEST_F(BoardTest, SoakEasy) {
    auto map = Make<Map_Easy>(MapRandomHandler::GetRamdomMap(5));
    Soak(*this, *map, 303);
}
