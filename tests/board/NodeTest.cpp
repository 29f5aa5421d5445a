// Board cells and positions: packing of list positions, the callbacks a cell raises, colour equality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardViews.h"
#include "board/NumNode.h"

TEST(NodeIndexTest, PackingRoundTrips) {
    // The two overloads are inverses, one from list index to position and the other back.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(NodeIndex::SwitchIndex(NodeIndex::SwitchIndex(i)), i);
    // Columns stop at 8. A ninth would share its index with column 0 of the next row.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y <= 8; ++y)
            ASSERT_EQ(NodeIndex::SwitchIndex(NodeIndex::SwitchIndex(NodeIndex(x, y))), NodeIndex(x, y));
}

TEST(NodeIndexTest, FixedValues) {
    // Nine cells make a row, so 13 = 1 * 9 + 4.
    EXPECT_EQ(NodeIndex::SwitchIndex(13), NodeIndex(1, 4));
    EXPECT_EQ(NodeIndex::SwitchIndex(NodeIndex(2, 0)), 18);
    EXPECT_EQ(NodeIndex(5, 7).GetHomeIndex(), NodeIndex(5, 0));
    EXPECT_EQ(NodeIndex(3, 7).ToString(), "(3,7)");
    EXPECT_EQ(NodeIndex(2, 3).GetHashCode(), (31 * 2) ^ 3);
    EXPECT_EQ(NodeIndex(1, 1) + NodeIndex(-1, -1), NodeIndex(0, 0));
    EXPECT_EQ(NodeIndex::Invalid, NodeIndex(-1, -1));
    // The invalid position can serve as a marker only if no real list index unpacks to it.
    for (int i = 0; i < 500; ++i) EXPECT_NE(NodeIndex::SwitchIndex(i), NodeIndex::Invalid);
}

// Pooled cells are set up again for new boards, so Init raises these three even when the values
// are equal, which brings a view up to date. Index and number changes stay silent here.
TEST(NumNodeTest, InitRaisesActiveSelectedTipInOrderEvenWithoutChange) {
    NumNode node;
    std::vector<std::string> calls;
    node.OnActive = [&](bool v) { calls.push_back("active " + std::to_string(v)); };
    node.OnSelected = [&](bool v) { calls.push_back("selected " + std::to_string(v)); };
    node.OnTip = [&](bool v) { calls.push_back("tip " + std::to_string(v)); };
    node.OnIndexChange = [&] { calls.push_back("index"); };
    node.OnNumberChange = [&](int) { calls.push_back("number"); };
    node.Score = 5;
    node.Init(NodeIndex(1, 2), 7, true);
    node.Init(NodeIndex(1, 2), 7, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"active 1", "selected 0", "tip 0", "active 1", "selected 0",
                                               "tip 0"}));
    EXPECT_EQ(node.Score, 5);  // Init leaves the weight alone
    EXPECT_EQ(node.Number(), 7);
}

TEST(NumNodeTest, SetColorRaisesOnlyOnChange) {
    NumNode node;
    int raised = 0;
    node.OnColor = [&](const engine::Color&) { ++raised; };
    node.SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    node.SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The difference is about a millionth, so the colour counts as the same and nobody is told.
    node.SetColor(engine::Color(0.5f, 0.5f, 0.500001f, 1));  // below the equality threshold
    EXPECT_EQ(raised, 1);
    node.SetColor(engine::Color(0.6f, 0.5f, 0.5f, 1));
    EXPECT_EQ(raised, 2);
}

namespace {
struct FakeView : ICellView {
    std::vector<int> animated;
    void AnimateNumber(int n) override { animated.push_back(n); }
    BoardPoint AnchoredPosition() const override { return {}; }
};
}  // namespace

TEST(NumNodeTest, ChangeNumberAnimatesOnlyWithAView) {
    NumNode node;
    std::vector<int> raised;
    node.OnNumberChange = [&](int n) { raised.push_back(n); };
    // Asking for animation without a view falls back to the callback, so listeners still learn the
    // number.
    node.ChangeNumber(4, true);  // no view: the callback
    FakeView view;
    node.Item = &view;
    // The view shows the change itself. Raising the callback too would report it twice.
    node.ChangeNumber(6, true);   // view: animation, no callback
    node.ChangeNumber(8, false);  // not animated: callback
    EXPECT_EQ(raised, (std::vector<int>{4, 8}));
    EXPECT_EQ(view.animated, (std::vector<int>{6}));
    EXPECT_EQ(node.Number(), 8);
}

TEST(NodeListSortTest, Orders) {
    NumNode a, b;
    a.Index = NodeIndex(1, 5);
    b.Index = NodeIndex(1, 2);
    // Two cells of the same row compare as equal here, whatever their columns.
    EXPECT_EQ(NodeListSort::SortNodeInOneColumn(&a, &b), 0);
    EXPECT_LT(NodeListSort::SortForNeighbor(&b, &a), 0);
    EXPECT_GT(NodeListSort::SortForSave(&a, &b), 0);
    // Now the orders part: saving puts row 1 before row 2 even though column 5 is larger than 0,
    // while the neighbour order puts (2,0) first.
    b.Index = NodeIndex(2, 0);
    EXPECT_LT(NodeListSort::SortForSave(&a, &b), 0);
    EXPECT_GT(NodeListSort::SortForNeighbor(&a, &b), 0);
}
