// The hint and the move test use one linear pass instead of a neighbour search per digit; this compares
// them with the plain scan (every active digit, its neighbours in order) over many random boards.
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "board/Map_Easy.h"
#include "foundation/ObjectPool.h"

using Extend::Pool::ObjectPool;

namespace {
struct Pair {
    // Both at -1 means no pair was found, so callers test a >= 0.
    int a = -1, b = -1;
    bool operator==(const Pair&) const = default;
};
template <class Pred>
Pair ReferenceScan(Map_Endless& map, Pred pred) {
    for (NumNode* node : map.NodeList) {
        if (!node->IsActive()) continue;
        // The list is borrowed from the pool and must go back on both ways out, after the hit has
        // been copied into p.
        NodeVector* list = map.GetNeighborList(node->Index);
        for (NumNode* q : *list) {
            if (pred(node->Number(), q->Number())) {
                Pair p{NodeIndex::SwitchIndex(node->Index), NodeIndex::SwitchIndex(q->Index)};
                ObjectPool::Recycle<NodeVector>(list);
                return p;
            }
        }
        ObjectPool::Recycle<NodeVector>(list);
    }
    return {};
}
Pair TipPair(const MapBase& map) {
    // Anything but two entries with the first one marked counts as no hint.
    if (map.TipList.size() != 2 || !map.TipList[0]->IsTip()) return {};
    return {NodeIndex::SwitchIndex(map.TipList[0]->Index), NodeIndex::SwitchIndex(map.TipList[1]->Index)};
}
std::vector<int> RandomBoard(int sparsity) {
    int n = Random::Range(1, 9 * 40);
    std::vector<int> d(n);
    // Sparsity is the percentage of crossed-out cells: 97 leaves about three live digits in a
    // hundred.
    for (int& v : d) v = (Random::Range(0, 100) < sparsity ? -1 : 1) * Random::Range(1, 10);
    return d;
}
}  // namespace

TEST_F(BoardTest, FastHintMatchesThePlainScan) {
    Random::Seed(12345);
    auto rule = [](int a, int b) { return a + b == 10 || a == b; };
    // This is Easy's weaker rule, which counts only when the whole board has no real pair.
    auto addUp = [](int a, int b) { return a + b < 10; };
    int withPair = 0;
    for (int k = 0; k < 12000; ++k) {
        // Mostly crossed-out boards, where pairs are rare and far apart.
        std::vector<int> digits = RandomBoard(k % 2 ? 97 : 80);
        auto map = Make<Map_Classic>(digits);
        Pair expected = ReferenceScan(*map, rule);
        ASSERT_EQ(map->IsCanMerge(), expected.a >= 0) << "board " << k;
        ASSERT_EQ(map->ShowTip(), expected.a >= 0) << "board " << k;
        if (expected.a >= 0) {
            ++withPair;
            ASSERT_EQ(TipPair(*map), expected) << "board " << k;
        }
        // These boards have an even k, so they come from the 80 percent setting.
        if (k % 4 == 0) {
            auto easy = Make<Map_Easy>(digits);
            Pair fallback = expected.a >= 0 ? expected : ReferenceScan(*easy, addUp);
            easy->ShowTip();
            ASSERT_EQ(TipPair(*easy), fallback) << "easy board " << k;
        }
    }
    // Both bounds make sure that boards with and without a pair occurred, since a one-sided sample
    // would prove little.
    EXPECT_GT(withPair, 1000);
    EXPECT_LT(withPair, 12000);
}
