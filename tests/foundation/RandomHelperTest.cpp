// Random-order routines and the shared random source: permutations, absent and tiny inputs, the keyed order
// under a fixed generator, and weighted proportions with generous bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <span>
#include <vector>

#include "foundation/Random.h"
#include "foundation/RandomHelper.h"

using Extend::RandomTool::IRandomObject;
using Extend::RandomTool::RandomEngine;
using Extend::RandomTool::RandomHelper;

namespace {

// The weighted routines read Weight(), while id lets a test tell which entry came back.
struct Entry : IRandomObject {
    int id;
    int weight;
    Entry(int i, int w) : id(i), weight(w) {}
    int Weight() const override { return weight; }
};

// Works on its own copy, so the caller's list keeps its order and can still be compared with the
// shuffled one.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RandomHelper, GetRandomListIsAPermutation) {
    // The repeated 1 catches a routine that merges equal elements or loses one of them. Comparing
    // sorted copies checks the counts as well as the values.
    const std::vector<int> list = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55};
    bool sawOtherOrder = false;
    for (int round = 0; round < 20; ++round) {
        auto out = RandomHelper::GetRandomList(list);
        ASSERT_EQ(Sorted(out), Sorted(list));
        // One shuffle may leave the order as it was by chance, so the flag gathers evidence over
        // all twenty rounds.
        sawOtherOrder |= out != list;
    }
    EXPECT_TRUE(sawOtherOrder);
}

TEST(RandomHelper, GetRandomListTinyAndAbsentLists) {
    const std::vector<int> one = {7};
    auto out = RandomHelper::GetRandomList(one);
    EXPECT_EQ(out, one);
    EXPECT_NE(out.data(), one.data());  // a new list
    EXPECT_TRUE(RandomHelper::GetRandomList(std::vector<int>{}).empty());
    // The cast turns nullptr into a typed pointer to a list, which is how a caller says there is
    // no list at all. The answer is an empty list, not a failure.
    EXPECT_TRUE(RandomHelper::GetRandomList(static_cast<const std::vector<int>*>(nullptr)).empty());
}

TEST(RandomHelper, KeyedOrderIsLargestKeyFirst) {
    // Replays the generator by hand: keys in [0, 2n) + 2, sorted largest first, ties in position order.
    const std::vector<int> list = {10, 20, 30, 40, 50, 60};
    // Equal seeds make both engines produce the same numbers. One is used up by the routine and
    // the other by the replay, so the two do not disturb each other.
    RandomEngine a(1234), b(1234);
    // Both ends are inclusive, so six elements give draws from 0 to 11 and keys from 2 to 13. The
    // expected order is computed and not written out because the standard leaves the algorithm of
    // this distribution to each library.
    std::uniform_int_distribution<int> dist(0, 2 * static_cast<int>(list.size()) - 1);
    std::vector<std::pair<int, int>> keyed;
    // One draw is made per element, in list order. A routine that drew more often or in another
    // order would get out of step with this replay.
    for (int k = 0; k < static_cast<int>(list.size()); ++k) keyed.emplace_back(dist(b) + 2, list[k]);
    // Equal keys are possible, so the sort has to be stable, and the strict comparison leaves ties
    // in their original positions.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& x, auto& y) { return x.first > y.first; });
    std::vector<int> expected;
    for (auto& kv : keyed) expected.push_back(kv.second);
    EXPECT_EQ(RandomHelper::GetRandomList(list, a), expected);
}

TEST(RandomHelper, GetRandomArrayFillsWhatFits) {
    const std::vector<int> list = {1, 2, 3, 4, 5};
    RandomEngine e1(99), e2(99);
    // With the same seed, the array version has to give the first three elements of this full
    // order. So it orders the whole list and then cuts it, instead of shuffling just the first
    // three.
    auto full = RandomHelper::GetRandomList(list, e1);

    std::array<int, 3> small{-1, -1, -1};
    EXPECT_EQ(RandomHelper::GetRandomArray(list, small, e2), 3u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), full.begin()));

    // Eight places for five elements: the return value says how many were filled, and the -1
    // marker shows that the places after them are left alone.
    std::array<int, 8> big;
    big.fill(-1);
    EXPECT_EQ(RandomHelper::GetRandomArray(list, big), 5u);
    EXPECT_EQ(Sorted(std::vector<int>(big.begin(), big.begin() + 5)), list);
    EXPECT_EQ(big[5], -1);

    EXPECT_EQ(RandomHelper::GetRandomArray(static_cast<const std::vector<int>*>(nullptr), big), 0u);
    EXPECT_EQ(RandomHelper::GetRandomArray(std::vector<int>{}, big), 0u);
    EXPECT_EQ(RandomHelper::GetRandomArray(list, std::span<int>()), 0u);
}

TEST(RandomHelper, WeightedPickReturnsListWhenCountOutOfRange) {
    Entry a(0, 1), b(1, 2), c(2, 3);
    std::vector<Entry*> list = {&a, &b, &c};
    // Asking for nothing, for a negative number, or for at least the whole list gives the list
    // back in its original order. Note that 3, the exact size, is not shuffled either.
    for (int count : {0, -1, 3, 4}) EXPECT_EQ(RandomHelper::GetRandomList(list, count), list) << count;
    auto two = RandomHelper::GetRandomList(list, 2);
    ASSERT_EQ(two.size(), 2u);
    // The pick is made without putting entries back, so one entry cannot appear twice.
    EXPECT_NE(two[0], two[1]);
}

TEST(RandomHelper, WeightedPickFavoursHeavyEntries) {
    Entry light(0, 0), heavy(1, 100), light2(2, 0);
    std::vector<Entry*> list = {&light, &heavy, &light2};
    RandomEngine engine(7);
    int heavyFirst = 0;
    for (int i = 0; i < 1000; ++i) heavyFirst += RandomHelper::GetRandomList(list, 1, engine)[0] == &heavy;
    // W = 103: heavy's key is at least 101, a light one beats it only by drawing above heavy's draw + 100.
    EXPECT_GT(heavyFirst, 900);
}

TEST(RandomHelper, TrueRatioPickFollowsWeights) {
    Entry a(0, 1), b(1, 3), none(2, 0);
    // The weightless entry sits in the middle, so a running sum has to pass over it. The weights
    // add up to 4, giving shares of 1/4 for a and 3/4 for b.
    std::vector<Entry*> list = {&a, &none, &b};
    RandomEngine engine(2024);
    std::map<int, int> hits;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) ++hits[RandomHelper::GetRandomOne_TrueRatio(list, engine)->id];
    EXPECT_EQ(hits[2], 0);  // zero weight is never picked
    // With 8000 draws the standard deviation of this share is about 0.005, so the allowed 0.05 is
    // roughly ten times the normal scatter.
    EXPECT_NEAR(hits[1] / double(kDraws), 0.75, 0.05);
    EXPECT_NEAR(hits[0] / double(kDraws), 0.25, 0.05);
    EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(std::vector<Entry*>{}), nullptr);
    // Nothing to share: the draw falls past every weight and the last entry answers.
    Entry z1(0, 0), z2(1, 0);
    EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(std::vector<Entry*>{&z1, &z2}), &z2);
}

TEST(RandomHelper, TrueRatioShuffleIsAWeightedPermutation) {
    Entry a(0, 1), b(1, 9), zero(2, 0);
    // The weightless entry is put first, so finding it last in the result cannot be an effect of
    // the input order.
    std::vector<Entry*> list = {&zero, &a, &b};
    RandomEngine engine(5);
    int bFirst = 0;
    constexpr int kRounds = 4000;
    for (int i = 0; i < kRounds; ++i) {
        auto out = RandomHelper::GetRandomList_TrueRatio(list, engine);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[2], &zero);  // weightless entries end up behind every weighted one
        bFirst += out[0] == &b;
    }
    // b holds 9 of the 10 shares, so it should lead in about 90 percent of rounds. The scatter
    // over 4000 rounds is about 0.005, well inside the bound.
    EXPECT_NEAR(bFirst / double(kRounds), 0.9, 0.04);
    EXPECT_TRUE(RandomHelper::GetRandomList_TrueRatio(std::vector<Entry*>{}).empty());
}

TEST(RandomHelper, SeedsDiffer) {
    // Four kernel bytes: two equal draws in a row have a chance of 2^-32 per pair; eight draws all equal
    // would mean the source is not read at all.
    std::vector<int32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.push_back(RandomHelper::GetRandomSeed());
    EXPECT_GT(std::set<int32_t>(seeds.begin(), seeds.end()).size(), 1u);
}

TEST(Random, ReseedingRepeatsTheSequence) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::Range(0, 1000));
    // The source is shared, so any other draw between the two seeds and their loops would shift
    // the sequence and break the comparison.
    Random::Seed(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
}

TEST(Random, RangeAndValueStayInBounds) {
    Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is left out, so the results run from -3 to 3. That makes seven values, and
        // 2000 draws are plenty to see each of them.
        int r = Random::Range(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        seen.insert(r);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range answers with its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width of this range is 2^32 - 1, too large for a signed 32-bit difference, so it has to
    // be worked out in a wider or unsigned type.
    int full = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(full, INT32_MAX);
}

TEST(Random, DrivesStandardShuffle) {
    std::vector<int> v = {1, 2, 3, 4, 5, 6, 7, 8};
    Random::Seed(11);
    std::shuffle(v.begin(), v.end(), Random::Generator{});
    // Only the contents are checked, because the standard does not fix which order std::shuffle
    // gives for a seed.
    EXPECT_EQ(Sorted(v), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
