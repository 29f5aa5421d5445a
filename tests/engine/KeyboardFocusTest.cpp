// Keyboard focus: the direction choice, Tab order, which elements can take focus (veils, hidden screens,
// disabled buttons), Return through the click path, the focus mark (its place, its rounded outline taken from
// the element's picture) and its end on a pointer press.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "EngineFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/input/KeyboardFocus.h"
#include "engine/render/Assets.h"
#include "engine/render/PictureOutline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusFrame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "support/ResourceTree.h"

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

TEST(PictureOutline, TheBodyOfAPictureGivesTheCornerRadius) {
    const struct {
        const char* svg;
        float w, h;    // drawn size
        float radius;  // expected corner radius at that size, layout units
    } cases[] = {
        // A pill button drawn at its own size (its body set 4 in from the edge), and at half its height (the
        // radius scales with the picture).
        {R"(<svg width="400" height="96"><rect x="4" y="10" width="392" height="84" rx="42.0" fill="#4C6A24"/>)"
         R"(<rect x="4" y="4" width="392" height="84" rx="42" fill="#6F8F3A"/></svg>)",
         400, 96, 46},
        {R"(<svg width="400" height="96"><rect x="4" y="4" width="392" height="84" rx="42"/></svg>)", 200, 48,
         23},
        // A round icon: half the shorter side, whatever its own radius.
        {R"(<svg width="96" height="96"><circle cx="48" cy="50" r="44"/><path d="M34 32l28 28"/></svg>)", 120,
         100, 50},
        // Square corners, and pictures whose first shape is no rectangle or circle: no radius.
        {R"(<svg width="100" height="50"><rect x="0" y="0" width="100" height="50"/></svg>)", 100, 50, 0},
        {R"(<svg width="100" height="100"><polygon points="50,6 62,38 96,38"/><circle r="9"/></svg>)", 100,
         100, 0},
        {R"(<svg width="100"><rect rx="9"/></svg>)", 100, 100, 0},
        {"not a picture", 100, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(OutlineCornerRadius(ReadPictureOutline(c.svg), c.w, c.h), c.radius) << c.svg;
}

// The mark is a ring: every vertex lies on the frame's rectangle, rounded by the corner radius, or that
// ring's inner edge a line width in.
TEST(FocusFrameMesh, ARoundedRingInsideTheRectangle) {
    FocusFrame frame;
    frame.lineWidth = 4;
    frame.cornerRadius = 20;
    Mesh mesh;
    const Rect r{0, 0, 200, 80};
    frame.PopulateMesh(mesh, r);
    ASSERT_FALSE(mesh.verts.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // The outer edge of a rounded corner: the point at 45 degrees sits on the arc, not on the square corner.
    bool onArc = false;
    for (const Mesh::V& v : mesh.verts) {
        EXPECT_TRUE(r.Contains(v.pos)) << v.pos.x << "," << v.pos.y;
        const float dx = v.pos.x - (200 - 20), dy = v.pos.y - (80 - 20);
        if (dx > 0 && dy > 0 && std::fabs(std::hypot(dx, dy) - 20) < 0.01f && std::fabs(dx - dy) < 0.01f)
            onArc = true;
        // Nothing in the square corner beyond the arc.
        if (dx > 0 && dy > 0) {
            EXPECT_LE(std::hypot(dx, dy), 20.01f);
        }
    }
    EXPECT_TRUE(onArc);
    // A radius past half the shorter side is held to it: the ends become half circles.
    frame.cornerRadius = 500;
    frame.PopulateMesh(mesh, r);
    for (const Mesh::V& v : mesh.verts)
        EXPECT_LE(std::hypot(std::max(v.pos.x - 160, 0.0f), v.pos.y - 40), 40.01f);
}

TEST_F(KeyboardFocusTest, TheMarkFollowsItsElementAndTheShapeOfItsPicture) {
    testsupport::TempDir dir;
    std::ofstream(dir.path / "pill.svg")
        << R"(<svg width="100" height="60"><rect width="100" height="60" rx="30"/></svg>)";
    std::ofstream(dir.path / "disc.svg")
        << R"(<svg width="60" height="60"><circle cx="30" cy="30" r="28"/></svg>)";
    Assets::ClearSpriteFolders();
    Assets::AddSpriteFolder(dir.path.string());
    Node* canvas = MakeCanvas("C");
    Button* pill = MakeButton(canvas, "Pill", {150, 1000}, nullptr);
    pill->node()->GetComponent<Image>()->SetSprite("pill");
    Button* disc = MakeButton(canvas, "Disc", {450, 1000}, nullptr);
    disc->node()->rect().SetSizeDelta({60, 60});
    disc->node()->GetComponent<Image>()->SetSprite("disc");
    Button* plain = MakeButton(canvas, "Plain", {150, 600}, nullptr);
    KeyboardFocus& f = host->input().focus();
    f.frameColor = Color::FromHex(0x1F3B0B);

    Key(Key::Tab);
    ASSERT_EQ(Focused(), pill);
    Node* mark = Mark(pill);
    ASSERT_NE(mark, nullptr);
    auto* frame = mark->GetComponent<FocusFrame>();
    EXPECT_FLOAT_EQ(frame->cornerRadius, 30 + f.frameMargin) << "the pill's own radius, grown by the margin";
    EXPECT_EQ(ToColor32(frame->color()).g, 0x3B) << "the colour the game set";
    // The ring stands the margin outside the element all round, and moves with it.
    auto expectAround = [&](Node* element) {
        const Rect e = element->WorldRect(), m = mark->WorldRect();
        EXPECT_FLOAT_EQ(m.x, e.x - f.frameMargin);
        EXPECT_FLOAT_EQ(m.y, e.y - f.frameMargin);
        EXPECT_FLOAT_EQ(m.w, e.w + 2 * f.frameMargin);
        EXPECT_FLOAT_EQ(m.h, e.h + 2 * f.frameMargin);
    };
    expectAround(pill->node());
    pill->node()->rect().SetAnchoredPosition({250, 1010});
    expectAround(pill->node());

    Key(Key::Tab);
    ASSERT_EQ(Focused(), disc);
    mark = Mark(disc);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->GetComponent<FocusFrame>()->cornerRadius, 30 + f.frameMargin)
        << "a circle round the disc";
    expectAround(disc->node());

    Key(Key::Tab);
    ASSERT_EQ(Focused(), plain);
    mark = Mark(plain);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->GetComponent<FocusFrame>()->cornerRadius, 2 * f.frameMargin)
        << "no picture: gently rounded";
    Assets::ClearSpriteFolders();
}
