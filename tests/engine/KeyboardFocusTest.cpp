// Keyboard focus: the direction choice, Tab order, which elements can take focus (veils, hidden screens,
// disabled buttons), Return through the click path, the focus mark and its end on a pointer press.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/input/KeyboardFocus.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusFrame.h"
#include "engine/ui/Selectable.h"

using namespace engine;

TEST(KeyboardFocusPick, NearestInTheDirectionWithSidewaysCountingDouble) {
    // Screen pixels, y down. Start at (100, 100).
    const std::vector<Vec2> c = {
        {200, 100},  // 0: straight right, 100 away
        {160, 140},  // 1: right and down: along 60, across 40 -> 140
        {100, 300},  // 2: straight down, 200 away
        {0, 100},    // 3: straight left
        {100, 20},   // 4: up, 80 away
        {300, 10},   // 5: far up-right
    };
    struct Case {
        Vec2 dir;
        int expect;
    };
    const Case cases[] = {
        {{1, 0}, 0},                 // 0 (score 100) beats the nearer but sideways 1 (60 + 80)
        {{0, 1}, 1},                 // down: 1 (40 + 120 = 160) beats 2 (200)
        {{-1, 0}, 3}, {{0, -1}, 4},  // 4 (80) beats 5 (90 + 400)
        {{0, 0}, -1},                // no direction
    };
    for (const Case& k : cases)
        EXPECT_EQ(KeyboardFocus::PickInDirection({100, 100}, k.dir, c), k.expect)
            << k.dir.x << "," << k.dir.y;
    // Nothing beyond the edge: the focus stays.
    EXPECT_EQ(KeyboardFocus::PickInDirection({100, 100}, {-1, 0}, {{200, 100}, {100, 300}}), -1);
    // Level with the start (sideways only) is not "down".
    EXPECT_EQ(KeyboardFocus::PickInDirection({100, 100}, {0, 1}, {{300, 100}}), -1);
}

TEST(KeyboardFocusPick, ReadingOrderGroupsRowsByHalfAHeight) {
    // Two rows whose buttons are a little out of line, given out of order.
    const std::vector<Rect> boxes = {
        {300, 210, 80, 40},  // 0: second row, right
        {10, 200, 80, 40},   // 1: second row, left (10 higher than 0: still the same row)
        {200, 12, 80, 40},   // 2: first row, middle
        {20, 8, 80, 40},     // 3: first row, left
        {400, 0, 80, 40},    // 4: first row, right
        {10, 400, 80, 40},   // 5: third row
    };
    EXPECT_EQ(KeyboardFocus::ReadingOrder(boxes), (std::vector<int>{3, 2, 4, 1, 0, 5}));
}

class KeyboardFocusTest : public EngineTest {
  protected:
    static Vec2 Px(float x, float y) { return {x, 1280 - y}; }
    Button* MakeButton(Node* parent, const std::string& name, Vec2 pos, int* clicks) {
        Node* n = MakeImage(parent, name, pos, {100, 60});
        auto* b = n->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Key(engine::Key k, bool shift = false) { host->Key(k, false, shift); }
    Selectable* Focused() { return host->input().focus().focused(); }
    static Node* Mark(Selectable* s) {
        Node* m = s ? s->node()->Find("KeyFocusMark") : nullptr;
        return m && m->activeInHierarchy() ? m : nullptr;
    }
};

TEST_F(KeyboardFocusTest, FirstKeyFocusesTheTopLeftThenArrowsAndTabMove) {
    Node* canvas = MakeCanvas("C");
    // A 2 x 2 grid of buttons (world units, y up: the top row is at y 1000).
    Button* tl = MakeButton(canvas, "TL", {150, 1000}, nullptr);
    Button* tr = MakeButton(canvas, "TR", {450, 1000}, nullptr);
    Button* bl = MakeButton(canvas, "BL", {150, 600}, nullptr);
    Button* br = MakeButton(canvas, "BR", {450, 600}, nullptr);
    EXPECT_EQ(Focused(), nullptr) << "no focus before a navigation key";
    EXPECT_FALSE(tl->IsHighlighted());

    Key(Key::Down);
    EXPECT_EQ(Focused(), tl) << "the first key only places the focus";
    EXPECT_TRUE(tl->IsFocused());
    EXPECT_TRUE(tl->IsHighlighted());
    ASSERT_NE(Mark(tl), nullptr);
    EXPECT_NE(Mark(tl)->GetComponent<FocusFrame>(), nullptr);
    EXPECT_GT(Mark(tl)->WorldRect().w, tl->node()->WorldRect().w) << "the frame lies around the button";

    struct Step {
        engine::Key key;
        bool shift;
        Selectable* expect;
    };
    const Step steps[] = {
        {Key::Down, false, bl},  {Key::Down, false, bl},  // nothing below: stays
        {Key::Right, false, br}, {Key::Up, false, tr},   {Key::Left, false, tl}, {Key::Tab, false, tr},
        {Key::Tab, false, bl},   {Key::Tab, false, br},  {Key::Tab, false, tl},  // wraps round
        {Key::Tab, true, br},  // Shift+Tab goes back, wrapping too
        {Key::Tab, true, bl},
    };
    for (const Step& s : steps) {
        Key(s.key, s.shift);
        EXPECT_EQ(Focused(), s.expect)
            << "after key " << static_cast<int>(s.key) << (s.shift ? " with shift" : "");
    }
    EXPECT_FALSE(tl->IsFocused());
    EXPECT_EQ(Mark(tl), nullptr) << "the mark moved on";
    EXPECT_NE(Mark(bl), nullptr);
}

TEST_F(KeyboardFocusTest, VeiledHiddenAndDisabledButtonsAreNoCandidates) {
    Node* game = MakeCanvas("Game", 0);
    Button* under = MakeButton(game, "Under", {360, 640}, nullptr);
    Button* off = MakeButton(game, "Off", {100, 100}, nullptr);
    off->interactable = false;
    Node* hiddenScreen = game->CreateChild("Hidden");
    hiddenScreen->rect().Stretch();
    auto* hiddenGroup = hiddenScreen->AddComponent<CanvasGroup>();
    hiddenGroup->SetAlpha(0);
    hiddenGroup->blocksRaycasts = false;
    Button* hidden = MakeButton(hiddenScreen, "HiddenBtn", {600, 100}, nullptr);
    Node* inactive = game->CreateChild("Closed");
    MakeButton(inactive, "ClosedBtn", {600, 300}, nullptr);
    inactive->SetActive(false);

    KeyboardFocus& f = host->input().focus();
    EXPECT_EQ(f.Candidates(), std::vector<Selectable*>{under});
    EXPECT_FALSE(f.IsCandidate(hidden));

    // A dialog with a full-screen veil over the game: only the dialog's button can take focus.
    Node* dialog = MakeCanvas("Dialog", 5);
    MakeImage(dialog, "Veil", {360, 640}, {720, 1280});
    Button* yes = MakeButton(dialog, "Yes", {360, 400}, nullptr);
    EXPECT_EQ(f.Candidates(), std::vector<Selectable*>{yes});
    Key(Key::Tab);
    EXPECT_EQ(Focused(), yes);

    // The dialog closes: the mark goes at the end of the frame, and the next key starts from the top-left.
    dialog->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(yes->IsFocused());
    Key(Key::Right);
    EXPECT_EQ(Focused(), under);
}

TEST_F(KeyboardFocusTest, ReturnClicksTheFocusedButtonAndFlipsAToggle) {
    Node* canvas = MakeCanvas("C");
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {150, 1000}, &clicks);
    Node* tn = MakeImage(canvas, "T", {450, 1000}, {100, 60});
    auto* toggle = tn->AddComponent<Toggle>();
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });

    Key(Key::Return);
    EXPECT_EQ(clicks, 0) << "Return without focus presses nothing";
    Key(Key::Tab);
    ASSERT_EQ(Focused(), b);
    Key(Key::Return);
    EXPECT_EQ(clicks, 1);

    // A button that cannot take a press right now (its graphic ignores touches, as during a click
    // cool-down) keeps the focus but Return does nothing until it can.
    b->node()->GetComponent<Image>()->SetRaycastTarget(false);
    Frames(1);
    EXPECT_EQ(Focused(), b);
    Key(Key::Return);
    EXPECT_EQ(clicks, 1);
    b->node()->GetComponent<Image>()->SetRaycastTarget(true);
    b->interactable = false;
    Key(Key::Return);
    EXPECT_EQ(clicks, 1) << "a disabled button is not pressed";
    b->interactable = true;

    Key(Key::Right);
    ASSERT_EQ(Focused(), toggle);
    Key(Key::Return);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(KeyboardFocusTest, PointerPressAndSwitchingOffDropTheFocus) {
    Node* canvas = MakeCanvas("C");
    int clicks = 0;
    Button* a = MakeButton(canvas, "A", {150, 1000}, &clicks);
    MakeButton(canvas, "B", {450, 1000}, nullptr);
    int presses = 0;
    host->input().onPointerDown.AddListener([&](int) { ++presses; });

    Key(Key::Tab);
    ASSERT_EQ(Focused(), a);
    host->Click(600, 1200);  // a press anywhere, here on empty screen
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_EQ(Mark(a), nullptr);
    Key(Key::Return);
    EXPECT_EQ(clicks, 0);

    KeyboardFocus& f = host->input().focus();
    Key(Key::Tab);
    ASSERT_EQ(Focused(), a);
    f.SetEnabled(false);
    EXPECT_EQ(Focused(), nullptr);
    Key(Key::Tab);
    Key(Key::Return);
    EXPECT_EQ(Focused(), nullptr) << "switched off, keys are left alone";
    EXPECT_EQ(clicks, 0);
    f.SetEnabled(true);
    Key(Key::Tab);
    EXPECT_EQ(Focused(), a);
}
