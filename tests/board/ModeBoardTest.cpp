// The mode boards: Classic row weights and the no-moves dialog, the level run's add limit and dead end,
// Dynamic's multiple and refresh, Easy's add-merges, and switching modes.
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/BoardViews.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "meta/GameBoardEvents.h"

namespace {
// Digits run 1 to cols9 and start over, whatever the row. With the default of 9, every row reads 1
// to 9, so each column holds one repeated digit.
std::vector<int> Filled(int rows, int cols9 = 9) {
    std::vector<int> d;
    for (int i = 0; i < rows * 9; ++i) d.push_back(1 + (i % cols9));
    return d;
}
// A negative entry is a crossed-out cell. The only live digits are 4 and 2, which neither match
// nor sum to ten, so the board starts without a pair.
const std::vector<int> kNoPairThroughTwoAdds = {4, -1, 2, -1, -2, -2, -2, -2, -1, -1, -1, -1};
// The game's board events, noting the screens the boards ask for.
struct ScreenSpy : GameBoardEvents {
    // Names are kept in the order requested, so a comparison with an expected list also catches a
    // screen asked for twice.
    std::vector<std::string> opened;
    // Constructing a spy replaces the current event receiver, so the newest spy gets the calls.
    ScreenSpy() { LevelManager::Instance().SetEvents(this); }
    // The game's own receiver goes back in here, otherwise LevelManager would keep a pointer to a
    // spy that has left its scope.
    ~ScreenSpy() override { InstallGameBoardEvents(); }
    void OnNoMoves() override { opened.emplace_back("NoMoveTipUI"); }
};
}  // namespace

TEST_F(BoardTest, ClassicRowWeightsFollowRowsAfterDeletion) {
    struct Case {
        int row, score;
    };
    // Rows count from zero. Both sides of the steps at 4/5, 14/15, 29/30 and 139/140 are pinned,
    // while 50, 75 and 105 are checked by a single row each.
    const std::vector<Case> bands = {{0, 8},  {4, 8},  {5, 7},   {14, 7},  {15, 6},  {29, 6}, {30, 5},
                                     {50, 4}, {75, 3}, {105, 2}, {139, 2}, {140, 1}, {300, 1}};
    for (const auto& b : bands) {
        int score = 0, colour = 0;
        Map_Classic::RowBand(b.row, &score, &colour);
        EXPECT_EQ(score, b.score) << "row " << b.row;
    }
    // Seven rows leave enough cells below the first row to see the weights move up when it goes.
    std::vector<int> digits = Filled(7);
    for (int i = 0; i < 9; ++i) digits[i] = -digits[i];
    // One live digit keeps the first row from being empty, so the row disappears only when cell
    // (0,0) is switched off below.
    digits[0] = 3;
    auto map = Make<Map_Classic>(digits);
    EXPECT_EQ(map->NodeList[45]->Score, 7);  // 6th row
    map->SetNodeActive(NodeIndex(0, 0), false);
    // Removing nine cells moves the node that was at 45 to 36. Its row goes from 5 to 4, which
    // crosses the band edge, so its weight must be worked out again from 7 to 8.
    EXPECT_EQ(map->NodeList[36]->Score, 8);  // now the 5th row
    EXPECT_EQ(map->NodeList[36]->Color, Const::Color_Classic[0]);
}

TEST_F(BoardTest, TwoAddsWithoutPairOpenTheNoMovesDialog) {
    ScreenSpy spy;
    // A board that stays without pairs through two adds.
    auto map = Make<Map_Classic>(kNoPairThroughTwoAdds);
    ASSERT_FALSE(map->IsCanMerge());
    map->SpawnNewNodes();
    // One add without a pair is not enough. The dialog needs the second one.
    EXPECT_TRUE(spy.opened.empty());
    map->SpawnNewNodes();
    ASSERT_FALSE(map->IsCanMerge());
    EXPECT_EQ(spy.opened, (std::vector<std::string>{"NoMoveTipUI"}));
    // With a pair left after the second add, nothing opens.
    ScreenSpy spy2;
    // The second spy has taken over the events, so whatever this board asks for lands in spy2 and
    // leaves the first list alone.
    auto paired = Make<Map_Classic>({1, 2, 3, 1, 2, 3, 1, 2, 3, 4});
    paired->SpawnNewNodes();
    paired->SpawnNewNodes();
    EXPECT_TRUE(spy2.opened.empty());
}

TEST_F(BoardTest, DefaultBombCentreWithoutViews) {
    auto small = Make<Map_Classic>({1, 2, 3, 4, 5});
    // Stepping back from 5 + 36 = 41 gives 32, 23, 14, 5 and then -4, which hits none of the
    // indices 0 to 4. The last node is expected instead.
    EXPECT_EQ(small->GetDefaultBoomCenter(), small->NodeList.back());
    auto big = Make<Map_Classic>(Filled(10));
    // No view: start from n = 90, +36 and back up in rows of 9 to 81.
    EXPECT_EQ(big->GetDefaultBoomCenter(), big->NodeList[81]);
    // With no nodes there is nothing to centre on, and callers have to expect null.
    auto none = Make<Map_Classic>({});
    EXPECT_EQ(none->GetDefaultBoomCenter(), nullptr);
}

TEST_F(BoardTest, LevelRunWithoutAddsIsFullAndRefusesTheAdd) {
    // The add count belongs to the GameManager singleton, so each level-run test sets the value it
    // needs before building its board.
    GameManager::Instance().SetAddCount(0);
    auto map = Make<Map_NewClassic>({1, 2, 3, 1, 5});
    std::vector<bool> full;
    // Listening starts before LevelStart, so the single true expected below covers the start and
    // the refused add together.
    MessageCenter::AddListener(MessageID::MAP_IS_FULL,
                               Callback<bool>(this, "f", [&](bool f) { full.push_back(f); }));
    map->LevelStart();
    map->SpawnNewNodes();
    EXPECT_EQ(map->NodeList.size(), 5u);
    EXPECT_EQ(full, (std::vector<bool>{true}));
    map->LevelExit();
}

TEST_F(BoardTest, LevelRunDeadEndEndsTheRunOnceFourFramesLater) {
    struct Case {
        int addsLeft;
        int failures;
    };
    // Both boards reach the same dead end, 1, 2 and 4 after the sevens go. Only the remaining add
    // differs, and one left is enough to keep the run alive.
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        GameManager::Instance().SetAddCount(c.addsLeft);
        // The failure count lives in a singleton and carries over between boards, so only its
        // growth is compared.
        int before = GameManager::Instance().NewClassicFailedCount();
        auto map = Make<Map_NewClassic>({7, 7, 1, 2, 4});
        map->Merge(map->NodeList[0], map->NodeList[1]);  // the last possible pair
        // The check is delayed. Three frames must show nothing and six must show the result, which
        // brackets the moment without fixing the exact frame.
        Frames(3);
        EXPECT_EQ(GameManager::Instance().NewClassicFailedCount(), before) << "not yet after 3 frames";
        Frames(3);
        EXPECT_EQ(GameManager::Instance().NewClassicFailedCount() - before, c.failures) << c.addsLeft;
        // The board is still without a pair during these frames, so a check that kept firing would
        // raise the count again.
        Frames(10);
        EXPECT_EQ(GameManager::Instance().NewClassicFailedCount() - before, c.failures) << c.addsLeft;
    }
    // An empty board never triggers the check.
    GameManager::Instance().SetAddCount(0);
    int before = GameManager::Instance().NewClassicFailedCount();
    auto empty = Make<Map_NewClassic>({});
    // An empty board also has no pair and no adds left, so its emptiness alone must hold the
    // failure back. The null node is accepted here because no cell exists to pass.
    empty->ChangeNodeNumber(nullptr, 1, false);
    Frames(10);
    EXPECT_EQ(GameManager::Instance().NewClassicFailedCount(), before);
}

TEST_F(BoardTest, LevelRunScoreCarriesIntoTheRun) {
    // The run's score outlives a single board, so it is zeroed to make the totals below exact.
    GameManager::Instance().SetNewClassicCurScore(0);
    auto map = Make<Map_NewClassic>({5, 5, 1, 2});
    map->Merge(map->NodeList[0], map->NodeList[1]);
    // Both fives sit in the first row with weight 8, and a 5-5 pair counts double: (8 + 8) * 2 =
    // 32. Live digits remain in the row, so no row bonus is added.
    EXPECT_EQ(GameManager::Instance().CurScore.Value(), 32);
    EXPECT_EQ(GameManager::Instance().BestScore.Value(), 32);
}

TEST_F(BoardTest, SetModeRebuildsASavedBoard) {
    auto classic = std::make_unique<Map_NewClassic>();
    classic->Awake();
    auto dynamic = std::make_unique<Map_Dynamic>();
    dynamic->Awake();
    auto easy = std::make_unique<Map_Easy>();
    easy->Awake();
    LevelManager& lm = LevelManager::Instance();
    lm.InitMapRoot(classic.get(), nullptr, dynamic.get(), nullptr, easy.get());
    // True is the answer when the mode has no saved board to rebuild, and the caller then deals
    // one, as the next line does.
    EXPECT_TRUE(lm.SetMode(EGameMode::Easy));
    lm.ResetCurMapFixed({1, -2, 3});
    // The record is written straight into the saver, so the digits checked after the switch can
    // only have come from it.
    classic->GetMapSaver()->CurNodeList.SetValue("4,-5,6");
    EXPECT_FALSE(lm.SetMode(EGameMode::Classic));
    EXPECT_EQ(lm.CurMap, classic.get());
    EXPECT_EQ(Digits(*classic), (std::vector<int>{4, -5, 6}));
    // Returning to Easy must bring back its own digits, with the crossed-out 2 still crossed out
    // and nothing taken over from Classic.
    EXPECT_FALSE(lm.SetMode(EGameMode::Easy));
    EXPECT_EQ(Digits(*easy), (std::vector<int>{1, -2, 3}));
}

TEST_F(BoardTest, DynamicOffersRefreshAfterTenRowsAndMultipliesScores) {
    std::vector<int> digits;
    for (int r = 0; r < 12; ++r) {
        // Crossing out the two fives empties the whole row, so each merge also deletes one row.
        std::vector<int> row = {5, 5, -1, -1, -1, -1, -1, -1, -1};
        digits.insert(digits.end(), row.begin(), row.end());
    }
    auto map = Make<Map_Dynamic>(digits);
    std::vector<bool> offers;
    MessageCenter::AddListener(MessageID::MAP_DYNAMIC_CAN_REFRESH,
                               Callback<bool>(this, "r", [&](bool b) { offers.push_back(b); }));
    // The next row slides up after each deletion, so its fives are again at 0 and 1.
    for (int k = 0; k < 9; ++k) map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_FALSE(map->CanMapRefresh());
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(),
              9 * (4 + 10));  // weight 1 each, 5-5 doubled, row bonus 10
    // This is the tenth deleted row, the first at which a refresh is offered.
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_TRUE(map->CanMapRefresh());
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_TRUE(map->CanMapRefresh());
    // The offer is sent again for the eleventh row, and nothing was sent for the first nine.
    EXPECT_EQ(offers, (std::vector<bool>{true, true}));

    map->RefreshScoreMultiple(3);
    EXPECT_FALSE(map->CanMapRefresh());
    // The argument is added to the starting multiple of 1, not put in its place: 1 + 3 = 4.
    EXPECT_EQ(map->ScoreMultiple->Value(), 4);
    EXPECT_EQ(map->LevelUpCount->Value(), 15);
    EXPECT_EQ(map->DelLineCount->Value(), 0);
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);  // the refresh clears the undo stack
    // Eleven of the twelve rows are gone, and the refresh drops the seven crossed-out cells of the
    // last one.
    EXPECT_EQ(Digits(*map), (std::vector<int>{5, 5}));
    int before = map->GetMapSaver()->CurScore.Value();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    // The multiple covers the row bonus as well as the pair: 4 * (4 + 10) = 56.
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value() - before, 4 * (4 + 10));
    map->Undo();  // undoing the refresh's own successor works; earlier moves are gone
    EXPECT_EQ(Digits(*map), (std::vector<int>{5, 5}));
}

TEST_F(BoardTest, DynamicRefreshKeepsExactlyTheActiveDigits) {
    Random::Seed(3);
    std::vector<int> digits;
    // The first 22 cells are live and the other 23 crossed out, so the refresh has to shrink the
    // list from 45 to 22.
    for (int i = 0; i < 45; ++i) digits.push_back(i < 22 ? 1 + i % 9 : -(1 + i % 9));
    auto map = Make<Map_Dynamic>(digits);
    map->RefreshScoreMultiple(1);
    ASSERT_EQ(map->NodeList.size(), 22u);
    std::vector<int> got = Digits(*map), want(digits.begin(), digits.begin() + 22);
    // Positions must be renumbered without gaps, in step with the list, because the position and
    // the list index are converted into each other.
    for (int i = 0; i < 22; ++i) EXPECT_EQ(map->NodeList[i]->Index, NodeIndex::SwitchIndex(i));
    // Sorting both sides lets the refresh reorder the digits, while a lost, repeated or changed
    // digit still shows up.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(BoardTest, DynamicTwoAddsWithoutPairOfferRefreshAndFullBoardRefusesAdds) {
    auto map = Make<Map_Dynamic>(kNoPairThroughTwoAdds);
    map->SpawnNewNodes();
    EXPECT_FALSE(map->CanMapRefresh());
    map->SpawnNewNodes();
    // No row has been deleted here, so this is a second way to a refresh besides the ten rows.
    EXPECT_TRUE(map->CanMapRefresh());
    auto full = Make<Map_Dynamic>(Filled(101));
    EXPECT_TRUE(full->IsFull());
    full->SpawnNewNodes();
    // A refused add leaves all 909 cells as they were, with no partial fill.
    EXPECT_EQ(full->NodeList.size(), 101u * 9);
}

TEST_F(BoardTest, EasyAddMergeRules) {
    struct Case {
        int a, b;
        bool judge;
        std::vector<int> after;
    };
    // A sum below ten crosses out the first digit and puts the sum in the second, so 3 and 4
    // become -3 and 7. 6 + 5 = 11 is refused, while equal digits and sums of exactly ten cross out
    // both.
    const std::vector<Case> cases = {{3, 4, true, {-3, 7, 1, 2}},
                                     {6, 5, false, {6, 5, 1, 2}},
                                     {5, 5, true, {-5, -5, 1, 2}},
                                     {2, 8, true, {-2, -8, 1, 2}}};
    for (const auto& c : cases) {
        auto map = Make<Map_Easy>({c.a, c.b, 1, 2});
        ASSERT_EQ(map->Judge(map->NodeList[0], map->NodeList[1]), c.judge) << c.a << "," << c.b;
        // Merge is called only for pairs that Judge has accepted.
        if (c.judge) map->Merge(map->NodeList[0], map->NodeList[1]);
        EXPECT_EQ(Digits(*map), c.after);
    }
    auto map = Make<Map_Easy>({3, 4, 1, 2});
    const int mergesBefore = map->GetMapSaver()->StatisticData.TotalMerge.Value();
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_EQ(map->GetMapSaver()->CurScore.Value(), 0);  // no row emptied: no score
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalMerge.Value(), mergesBefore + 1);
    map->Undo();
    EXPECT_EQ(Digits(*map), (std::vector<int>{3, 4, 1, 2}));
    // Undo has to take back the statistics as well as the digits.
    EXPECT_EQ(map->GetMapSaver()->StatisticData.TotalMerge.Value(), mergesBefore);
    // An add-merge that empties the first digit's row scores only its row bonus once on screen; off screen
    // (no view) it scores nothing.
    auto rowEnd = Make<Map_Easy>({-1, -1, -1, -1, -1, -1, -1, -1, 3, 4});
    // Cells 8 and 9 touch through the row wrap. The 3 was the last live digit of its row, so that
    // row is deleted and only the sum 7 stays.
    rowEnd->Merge(rowEnd->NodeList[8], rowEnd->NodeList[9]);
    EXPECT_EQ(Digits(*rowEnd), (std::vector<int>{7}));
    EXPECT_EQ(rowEnd->GetMapSaver()->CurScore.Value(), 0);
}

TEST_F(BoardTest, EasyHintFallsBackToTheFirstAddMergePair) {
    auto map = Make<Map_Easy>({6, 1, 2, 7});  // no equal or ten-sum pair; 6+1 is the first add-merge pair
    // False means there is no real pair, yet the tip list is still filled, so the return value
    // does not say whether a hint is showing.
    EXPECT_FALSE(map->ShowTip());
    ASSERT_EQ(map->TipList.size(), 2u);
    EXPECT_EQ(map->TipList[0], map->NodeList[0]);
    EXPECT_TRUE(map->NodeList[0]->IsTip());
    auto real = Make<Map_Easy>({6, 1, 2, 8});
    EXPECT_TRUE(real->ShowTip());
    EXPECT_EQ(real->TipList[0], real->NodeList[2]);  // the 2-8 pair wins over the earlier add-merge 6+1
    EXPECT_EQ(real->TipList[1], real->NodeList[3]);
    // Neighbours sum to 16, and a live digit stands between the equal ones, so neither kind of
    // move exists.
    auto none = Make<Map_Easy>({9, 7, 9, 7});
    EXPECT_FALSE(none->ShowTip());
    EXPECT_TRUE(none->TipList.empty());
}

namespace {
// A fly animation that the test completes by hand.
struct ManualFly : IFlyTween {
    std::function<void()> done;
    bool playing = true;
    bool IsPlaying() const override { return playing; }
    // The flag drops before the callback runs, so code called from it already sees the flight as
    // over.
    void Complete() override {
        playing = false;
        if (done) done();
    }
};
struct FakeEffects : IBoardEffects {
    // One flight serves every request, so a new one replaces the callback of the last.
    ManualFly fly;
    void ShowXiaoChu(ICellView*, float) override {}
    void ShowBaoZha(ICellView*) override {}
    void ShowHengPai(ICellView*) override {}
    // The returned pointer refers to a member, so the effects object must outlive any board that
    // may still hold it.
    IFlyTween* FlyNumber(int, const engine::Color&, ICellView*, ICellView*,
                         std::function<void()> onComplete) override {
        fly.done = std::move(onComplete);
        fly.playing = true;
        return &fly;
    }
};
struct StillView : ICellView {
    void AnimateNumber(int) override {}
    BoardPoint AnchoredPosition() const override { return {}; }
};
}  // namespace

TEST_F(BoardTest, EasyAddMergeUndoneDuringItsFlight) {
    FakeEffects effects;
    BoardCompanionsOf().Effects = &effects;
    StillView v1, v2;
    auto map = Make<Map_Easy>({3, 4, 1, 2});
    // With both views and the effects set, the sum travels as a flight instead of being written at
    // once.
    map->NodeList[0]->Item = &v1;
    map->NodeList[1]->Item = &v2;
    map->Merge(map->NodeList[0], map->NodeList[1]);
    EXPECT_EQ(map->NodeList[1]->Number(), 4);  // still flying
    map->Undo();
    EXPECT_EQ(Digits(*map), (std::vector<int>{3, 4, 1, 2}));
    // Only Complete clears this flag, so undo finished the flight, and the landing must not leave
    // the sum 7 behind.
    EXPECT_FALSE(effects.fly.playing);
    // The companions outlive this test, so the pointer to a local object has to be cleared.
    BoardCompanionsOf().Effects = nullptr;
    map->NodeList[0]->Item = nullptr;
    map->NodeList[1]->Item = nullptr;
}

// A flight that lands after its game is gone changes nothing: neither the saved game of a board left for
// the menu nor a board dealt again, whose nodes come from the same pool.
TEST_F(BoardTest, EasyAddMergeLandingAfterItsGameIsGoneChangesNothing) {
    FakeEffects effects;
    BoardCompanionsOf().Effects = &effects;
    StillView v1, v2;
    const std::vector<int> next = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (bool dealtAgain : {false, true}) {
        auto map = Make<Map_Easy>({3, 4, 1, 2, 6, 8, 5, 7, 9});
        map->NodeList[0]->Item = &v1;
        map->NodeList[1]->Item = &v2;
        map->Merge(map->NodeList[0], map->NodeList[1]);
        ASSERT_TRUE(effects.fly.playing);
        map->Tick();  // the crossing-out is saved
        // Nodes return to a shared pool, so a view left attached could turn up on a cell of the
        // next board.
        map->NodeList[0]->Item = nullptr;
        map->NodeList[1]->Item = nullptr;
        const std::string key = map->GetMapSaver()->CurNodeList.Key();
        // Read after the tick, this is the record with the 3 crossed out and the 4 not yet
        // changed.
        const std::string saved = engine::PrefsStore::Current().GetString(key);
        if (dealtAgain)
            map->Init(next, true);
        else
            map->LevelExit();
        // The stored callback still runs, and it has to notice for itself that its game has ended.
        effects.fly.Complete();  // the number lands
        // If the landing had asked for a save, this tick would write it and the stored text
        // checked below would differ.
        map->Tick();
        EXPECT_FALSE(map->IsSaveDue()) << dealtAgain;
        if (dealtAgain) {
            EXPECT_EQ(Digits(*map), next);
            EXPECT_EQ(engine::PrefsStore::Current().GetString(key), "1,2,3,4,5,6,7,8,9");
        } else {
            EXPECT_TRUE(map->NodeList.empty());
            EXPECT_EQ(engine::PrefsStore::Current().GetString(key), saved) << "the unfinished game is kept";
        }
    }
    BoardCompanionsOf().Effects = nullptr;
}

// Leaving a board in the frame of a move: the move is saved before the board is cleaned, and the cleaned
// (empty) board never overwrites the record at the next frame.
TEST_F(BoardTest, LeavingInTheFrameOfAMoveKeepsTheMove) {
    auto easy = Make<Map_Easy>({1, 9, 3, 4, 5, 6, 7, 8, 2});
    easy->Merge(easy->NodeList[0], easy->NodeList[1]);
    ASSERT_TRUE(easy->IsSaveDue());
    easy->LevelExit();
    EXPECT_TRUE(easy->NodeList.empty());
    EXPECT_FALSE(easy->IsSaveDue());
    // A save postponed by the move would run in these frames, when the board is already empty.
    Frames(2);
    easy->Tick();
    const std::string saved = engine::PrefsStore::Current().GetString(easy->GetMapSaver()->CurNodeList.Key());
    // With position 0, rfind can match only at the very start, so this tests the prefix and leaves
    // the rest of the record open.
    EXPECT_EQ(saved.rfind("-1,-9,3,", 0), 0u) << saved;
}
