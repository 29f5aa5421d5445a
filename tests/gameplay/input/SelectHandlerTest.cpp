// Gestures on the board through the headless host's pointer events: taps, hold-and-slide, scroll by moving
// first, two fingers, the scroll stick's instant press; bomb aiming and the swap pick.
#include <functional>

#include "InputFixture.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "gameplay/PlayerData.h"

namespace {
// Row 0: 3 5 2 7 8 1 6 4 9; row 1: 7 4 8 1 6 2 5 9 3. Cell 0 (3) pairs with cell 9 (7) below it.
const std::vector<int> kDigits = {3, 5, 2, 7, 8, 1, 6, 4, 9, 7, 4, 8, 1, 6, 2, 5, 9, 3};

// One row of the gesture table: the script drives the fixture's pointer helpers on a freshly built
// board, and the remaining fields state what must be true once it has finished.
struct GestureCase {
    const char* name;
    std::function<void(SelectInputTest&)> script;
    // Cell indexes still selected at the end. The check compares whole vectors, so an empty list
    // demands that nothing is left selected.
    std::vector<int> selected;
    // Must be in ascending order, because the test collects crossed cells by walking the board
    // from index 0; {9, 0} would fail where {0, 9} passes.
    std::vector<int> crossed;
    bool scrolled;
};
}  // namespace

// Derives from the input fixture so that a script can be handed the running test itself and use
// its helpers.
class GestureTest : public SelectInputTest, public ::testing::WithParamInterface<GestureCase> {};

// One body judges every gesture. It compares selection, crossed cells and scroll offset with the
// table, then requires the handler to be back in its idle state whatever the gesture was.
TEST_P(GestureTest, EndsInTheExpectedSelection) {
    const GestureCase& c = GetParam();
    Board(kDigits);
    // Taken after the board is built and before the script runs, so only movement caused by the
    // gesture counts.
    const float y0 = content->rect().anchoredPosition().y;
    c.script(*this);
    // Several scripts end directly on a release; these frames give the handler time to act on it
    // before the state is read.
    Run(2);
    EXPECT_EQ(Selected(), c.selected);
    std::vector<int> crossed;
    for (int i = 0; i < static_cast<int>(kDigits.size()); ++i)
        if (Crossed(i)) crossed.push_back(i);
    EXPECT_EQ(crossed, c.crossed);
    // Exact comparison without tolerance: a case that expects no scroll fails on the slightest
    // drift of the content.
    EXPECT_EQ(content->rect().anchoredPosition().y != y0, c.scrolled);
    EXPECT_EQ(select->PointerState(), ESelectState::Up);
    EXPECT_TRUE(scroll->vertical) << "scrolling is switched back on after every gesture";
}

// The name generator at the end turns each case's name into the test's suffix. GoogleTest accepts
// only letters, digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(GestureCase{"TapThenTapNeighbourPairMerges",
                                  [](SelectInputTest& t) {
                                      // Cell 0 holds 3 and cell 9 below it holds 7; they add up to
                                      // 10, so the second tap crosses out both and leaves the
                                      // selection empty.
                                      t.Tap(0);
                                      t.Tap(9);
                                  },
                                  {},
                                  {0, 9},
                                  false},
                      GestureCase{"SecondTapOnSameCellDeselects",
                                  [](SelectInputTest& t) {
                                      t.Tap(0);
                                      t.Tap(0);
                                  },
                                  {},
                                  {},
                                  false},
                      GestureCase{"TapThenNonPairSelectsNothing",
                                  [](SelectInputTest& t) {
                                      // 3 and 5 are neither equal nor a sum of 10. The expected
                                      // empty selection means the second tap drops the first cell
                                      // and does not take its place.
                                      t.Tap(0);
                                      t.Tap(1);
                                  },
                                  {},
                                  {},
                                  false},
                      GestureCase{"MoveThreePixelsScrollsAndSelectsNothing",
                                  [](SelectInputTest& t) {
                                      // A plain press with no waiting: the finger moves before the
                                      // press can become a hold, which is what makes this a
                                      // scroll.
                                      t.Down(9);
                                      t.Run(1);
                                      t.Move(SelectInputTest::At(9) + engine::Vec2{0, -3});
                                      t.Run(1);
                                      // Both offsets are measured from the centre of cell 9, so
                                      // the finger ends 80 pixels from its start, not 83.
                                      t.Move(SelectInputTest::At(9) + engine::Vec2{0, -80});
                                      t.Run(1);
                                      t.Up(0);
                                  },
                                  {},
                                  {},
                                  true},
                      GestureCase{"HoldAloneAndReleaseStaysSelected",
                                  [](SelectInputTest& t) {
                                      // Releasing on the cell where the hold began keeps it
                                      // selected; compare the slide below that ends on another
                                      // cell.
                                      t.Hold(0);
                                      t.Up(0);
                                  },
                                  {0},
                                  {},
                                  false},
                      GestureCase{"HoldSlideOverNonPairsThenPairMerges",
                                  [](SelectInputTest& t) {
                                      t.Hold(0);
                                      // The slide passes 5 (3+5=8) and 4 (3+4=7) before reaching 7
                                      // (3+7=10). Passing over non-pairs must not end the gesture.
                                      // Each move gets its own frame, so every cell is seen under
                                      // the finger.
                                      t.Move(SelectInputTest::At(1));
                                      t.Run(1);
                                      t.Move(SelectInputTest::At(10));
                                      t.Run(1);
                                      t.Move(SelectInputTest::At(9));
                                      t.Run(1);
                                      t.Up(9);
                                  },
                                  {},
                                  {0, 9},
                                  false},
                      GestureCase{"HoldSlideOverNonPairsOnlyClearsAll",
                                  [](SelectInputTest& t) {
                                      // The same path cut short on cell 10. Releasing over a cell
                                      // that does not pair clears the starting cell too.
                                      t.Hold(0);
                                      t.Move(SelectInputTest::At(1));
                                      t.Run(1);
                                      t.Move(SelectInputTest::At(10));
                                      t.Run(1);
                                      t.Up(10);
                                  },
                                  {},
                                  {},
                                  false},
                      GestureCase{"HoldDoesNotScrollWhileSliding",
                                  [](SelectInputTest& t) {
                                      t.Hold(9);
                                      // Far more than the three pixels that start a scroll in the
                                      // move-first case, yet after a hold the content must stay
                                      // put and cell 9 must stay selected.
                                      t.Move(SelectInputTest::At(9) + engine::Vec2{0, -25});
                                      t.Run(1);
                                      t.Up(9);
                                  },
                                  {9},
                                  {},
                                  false},
                      GestureCase{"SecondFingerClearsTheSelection",
                                  [](SelectInputTest& t) {
                                      // Leaves a selection behind first, so the case shows that
                                      // the second finger also clears what was chosen before the
                                      // two-finger touch.
                                      t.Tap(0);
                                      t.Down(2);
                                      t.host->PointerDown(400, 900, 1);
                                      t.Run(1);
                                      // The second finger lifts first; the release of the first
                                      // one afterwards must not select cell 2.
                                      t.host->PointerUp(400, 900, 1);
                                      t.Up(2);
                                  },
                                  {},
                                  {},
                                  false}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(SelectInputTest, WithTheScrollStickOnAPressSelectsNextFrameAndDragsDoNotScroll) {
    // This setting outlives the test, so it is switched off again below before the final checks.
    Const::ScrollButtonEnabled = true;
    Board(kDigits);
    const float y0 = content->rect().anchoredPosition().y;
    Down(9);
    Run(1);
    // A single frame after the press is enough here; without the stick, selecting by pressing
    // takes a hold.
    EXPECT_EQ(Selected(), std::vector<int>{9});
    // A 100-pixel drag, which would scroll the board in the default mode. The release is given at
    // cell 9 again, where the press began.
    Move(At(9) + engine::Vec2{0, -100});
    Run(1);
    Up(9);
    Run(1);
    Const::ScrollButtonEnabled = false;
    EXPECT_EQ(content->rect().anchoredPosition().y, y0);
    EXPECT_EQ(Selected(), std::vector<int>{9});
}

TEST_F(SelectInputTest, DisabledHandlerIgnoresTouches) {
    Board(kDigits);
    // The other tests tap right after building the board, so the handler starts enabled and has to
    // be turned off explicitly.
    select->DisableHander();
    Tap(0);
    EXPECT_TRUE(Selected().empty());
}

// The pointer rests on a cell, so the wheel must get past the cell to the scroll view. Only the
// direction is checked: a negative wheel amount raises the content's y.
TEST_F(SelectInputTest, MouseWheelOverACellScrollsTheBoard) {
    Board(kDigits);
    const float y0 = content->rect().anchoredPosition().y;
    host->Wheel(At(4).x, At(4).y, -2);
    Run(1);
    EXPECT_GT(content->rect().anchoredPosition().y, y0);
}

// Follows one bomb centre through its life: placed by a tap with an animation, dragged without
// one, hidden when its cell loses its view, shown again, and dropped when aiming ends.
TEST_F(SelectInputTest, BombAimingMovesTheCentreAndTheMarker) {
    Board(kDigits);
    map->NodeList[4]->SetActive(false);  // a crossed-out cell can be the centre
    boom->EnableHandler();
    EXPECT_EQ(SelectHandler::SelectType, ESelectType::Bomb);
    Tap(4);
    Run(8);  // the grow animation ends
    ASSERT_EQ(boom->BoomCenter(), map->NodeList[4]);
    EXPECT_TRUE(map->NodeList[4]->IsBoomCenter());
    EXPECT_FALSE(boom->IsTipHidden());
    // Evaluated afresh at each call, because the marker moves during the test. It converts to
    // screen pixels, the space in which the fixture's cell positions are given.
    auto markerCentre = [&] { return host->world().WorldToScreen(tip->WorldRect().Center()); };
    EXPECT_NEAR(markerCentre().x, At(4).x, 0.5f);
    EXPECT_NEAR(markerCentre().y, At(4).y, 0.5f);
    EXPECT_NEAR(tip->rect().localScale().x, map->MapScale, 1e-4f);

    // Hold and slide: the centre follows the finger without animation.
    Down(4);
    // Enough still frames for the press to count as a hold; moving at once would be taken for a
    // scroll.
    Run(20);
    // Cell 13 lies directly under cell 4 (4 + 9), so only the marker's y has to be compared
    // afterwards.
    Move(At(13));
    Run(1);
    EXPECT_EQ(boom->BoomCenter(), map->NodeList[13]);
    EXPECT_FALSE(map->NodeList[4]->IsBoomCenter());
    EXPECT_NEAR(markerCentre().y, At(13).y, 0.5f);
    Up(13);
    Run(1);

    // The centre's cell leaves the view (its view is unbound): the marker hides; back again: it grows in.
    FakeCell* cell = cells[13]->GetComponent<FakeCell>();
    // The view is kept in a local above so that the same one can be bound again.
    map->NodeList[13]->Item = nullptr;
    Run(1);
    EXPECT_TRUE(boom->IsTipHidden());
    map->NodeList[13]->Item = cell;
    // Sent after the node has its view back, so that a receiver looking at the node finds it
    // bound.
    MessageCenter::SendMessage(MessageID::MAP_UPDATE_BOOMCENTER, static_cast<ICellView*>(cell));
    Run(1);
    EXPECT_FALSE(boom->IsTipHidden());
    EXPECT_LT(tip->rect().localScale().x, map->MapScale) << "shown again with its grow animation";

    // Ending the aim must undo all three traces of it: the shared selection mode, the flag on the
    // node and the handler's own centre.
    boom->DisableHander();
    EXPECT_EQ(SelectHandler::SelectType, ESelectType::Merge);
    EXPECT_FALSE(map->NodeList[13]->IsBoomCenter());
    EXPECT_EQ(boom->BoomCenter(), nullptr);
}

TEST_F(SelectInputTest, BombConfirmedWithoutACentreShowsTheHintAndStaysAiming) {
    Board(kDigits);
    int hints = 0;
    // Counts calls and ignores the text, so the test does not depend on the hint's wording.
    CommonFunction::ShowHintHandler = [&](const std::string&) { ++hints; };
    boom->EnableHandler();
    boom->DisableHander();  // drops the default centre
    boom->EnableHandler();
    map->NodeList[0]->Item = nullptr;  // the default centre has no cell on screen
    boom->SelectItem(map->NodeList[0], false);
    // A refused confirmation returns false, keeps the handler enabled and shows exactly one hint,
    // so the player can go on aiming.
    EXPECT_FALSE(boom->SubmitTheBoom());
    EXPECT_TRUE(boom->IsEnable());
    EXPECT_EQ(hints, 1);
}

TEST_F(SelectInputTest, SwapPicksTwoDigitsAndSwapsAfterTheSecondFrameHasGrown) {
    Board(kDigits);
    GameManager::Instance().SetPlayState(true, false);
    // Gives the player five swap props before the mode is entered.
    PlayerData::Instance().ChangeProp(EPropType::Swap, 5, "test", "test");
    swap->EnableHandler();
    EXPECT_EQ(SelectHandler::SelectType, ESelectType::Swap);
    Tap(0);
    EXPECT_EQ(swap->Chosen(0), map->NodeList[0]);
    Tap(0);  // the first cell again: nothing
    EXPECT_EQ(swap->Chosen(1), nullptr);
    // Cells 0 and 3 hold 3 and 7: different digits, so the exchange is visible in the numbers.
    Tap(3);
    EXPECT_EQ(swap->Chosen(1), map->NodeList[3]);
    EXPECT_EQ(map->NodeList[0]->Number(), 3) << "no swap before the frame has grown";
    // Frames sit exactly over their cells.
    EXPECT_NEAR(swap->SelectBG[1]->WorldRect().Center().x, cells[3]->WorldRect().Center().x, 0.01f);
    // Lets the second frame finish growing. The nodes then keep their places and exchange their
    // numbers.
    Run(14);
    EXPECT_EQ(map->NodeList[0]->Number(), 7);
    EXPECT_EQ(map->NodeList[3]->Number(), 3);
    swap->DisableHander();
    EXPECT_FALSE(swap->SelectBG[0]->activeSelf());
    EXPECT_EQ(SelectHandler::SelectType, ESelectType::Merge);
}

// A digit selected and then taken off the board (its add undone) pairs with nothing: the next tap starts a
// new selection instead of judging a node that is gone (the board used to log a missing index for it).
TEST_F(SelectInputTest, SelectionOfADigitThatLeftTheBoardIsDropped) {
    Board(kDigits);
    map->SpawnNewNodes();  // row 2 copies row 0: cell 18 is a 3 under the 7 of cell 9
    Run(2);
    // Stops the test here if the copy failed, since index 18 is read from the list next.
    ASSERT_EQ(map->NodeList.size(), 36u);
    NumNode* copy = map->NodeList[18];
    // The added digit needs a cell of its own to be tapped. Column 0 of row 2 puts it at x 0 and
    // two cell heights below the top.
    engine::Node* cell = content->CreateChild("Cell18");
    cell->rect().SetAnchors({0, 1}, {0, 1});
    cell->rect().SetPivot({0, 1});
    cell->rect().SetAnchoredPosition({0, -2 * kCell});
    cell->rect().SetSizeDelta({kCell, kCell});
    cell->AddComponent<InteractableImage>();
    cell->AddComponent<FakeCell>()->Bind(copy);
    Run(1);
    Tap(18);
    Run(2);
    ASSERT_EQ(Selected(), std::vector<int>{18});
    // Takes back the added rows, so the list shrinks from 36 to 18 and the selected node is no
    // longer in it.
    map->Undo();
    Run(2);
    ASSERT_EQ(map->NodeList.size(), 18u);
    // Started only after the undo, so the count covers just the tap that follows.
    LogCapture log;
    // Cell 9 holds 7 and the lost digit was a 3: had the old selection survived, this tap would
    // have found a pair. Cell 9 selected and not crossed shows that it did not.
    Tap(9);
    Run(2);
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(Selected(), std::vector<int>{9});
    EXPECT_FALSE(Crossed(9));
}
