// Raycast routing (canvas order, canvas groups, masks, raycast flags), click versus drag, multiple pointers,
// enter/exit and keys.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {
// Counts the pointer events it receives.
struct Probe : ComponentOf<Probe>,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler {
    // Totals since the component was added; nothing resets them, so the tests compare against
    // whole-test counts.
    int down = 0, up = 0, click = 0, enter = 0, exit = 0;
    void OnPointerDown(PointerEventData&) override { ++down; }
    void OnPointerUp(PointerEventData&) override { ++up; }
    void OnPointerClick(PointerEventData&) override { ++click; }
    void OnPointerEnter(PointerEventData&) override { ++enter; }
    void OnPointerExit(PointerEventData&) override { ++exit; }
};
}  // namespace

// Two coordinate systems meet in these tests. Nodes are placed with y growing upwards, while the
// host's pointer calls take screen pixels with y growing downwards. A node at y 300 is therefore
// touched at 1280 - 300 = 980, and one at y 100 at 1180. Raycast tests convert with Px; the
// pointer tests mostly write the converted number out.
class InputTest : public EngineTest {
  protected:
    // Screen pixel for a world point (the headless screen is 720 x 1280 at scale 1).
    static Vec2 Px(float x, float y) { return {x, 1280 - y}; }
};

TEST_F(InputTest, TopmostCanvasAndLastSiblingWin) {
    Node* bottom = MakeCanvas("Bottom", 0);
    // Created in a different order from their sort numbers (0, 2, 1), so creation order alone
    // cannot give the expected hits.
    Node* top = MakeCanvas("Top", 2);
    Node* middle = MakeCanvas("Middle", 1);
    Node* b = MakeImage(bottom, "B", {100, 100}, {100, 100});
    Node* m1 = MakeImage(middle, "M1", {100, 100}, {100, 100});
    Node* m2 = MakeImage(middle, "M2", {100, 100}, {100, 100});
    Node* t = MakeImage(top, "T", {400, 400}, {50, 50});
    EventSystem& in = host->input();

    EXPECT_EQ(in.Raycast(Px(100, 100))->node(), m2);  // middle is above bottom; inside it, the later sibling
    EXPECT_EQ(in.Raycast(Px(400, 400))->node(), t);
    // From here the layers at (100, 100) are taken away one by one: an inactive node is skipped,
    // and so is an active image that is no raycast target, until the lowest canvas is reached.
    m2->SetActive(false);
    EXPECT_EQ(in.Raycast(Px(100, 100))->node(), m1);
    m1->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(in.Raycast(Px(100, 100))->node(), b);
    EXPECT_EQ(in.Raycast(Px(600, 600)), nullptr);
}

TEST_F(InputTest, CanvasGroupsBlockAndMasksClip) {
    Node* canvas = MakeCanvas("C");
    Node* under = MakeImage(canvas, "Under", {200, 200}, {200, 200});
    Node* panel = MakeImage(canvas, "Panel", {200, 200}, {200, 200});
    // The panel spans 100 to 300 on both axes and the button is placed from its lower-left corner,
    // so its centre is at (150, 150), a point that also lies on the panel and on Under.
    Node* button = MakeImage(panel, "Btn", {50, 50}, {40, 40});
    auto* group = panel->AddComponent<CanvasGroup>();
    EventSystem& in = host->input();

    EXPECT_EQ(in.Raycast(Px(150, 150))->node(), button);
    group->blocksRaycasts = false;  // the panel and everything in it let touches through
    EXPECT_EQ(in.Raycast(Px(150, 150))->node(), under);
    auto* inner = button->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;  // ...unless a group below ignores its parents
    EXPECT_EQ(in.Raycast(Px(150, 150))->node(), button);
    // Both flags go back to their earlier values, so that only the mask can decide the checks
    // below.
    group->blocksRaycasts = true;
    inner->ignoreParentGroups = false;

    // The button pokes out of a mask: the part outside the mask gets nothing.
    panel->AddComponent<RectMask>();
    button->rect().SetAnchoredPosition({0, 0});  // centred on the panel's lower-left corner (100, 100)
    EXPECT_EQ(in.Raycast(Px(110, 110))->node(), button);
    // The button now spans 80 to 120, so (90, 90) is on the button but outside the panel's mask.
    // Under starts at 100 as well, so nothing else can take the hit.
    EXPECT_EQ(in.Raycast(Px(90, 90)), nullptr);
}

TEST_F(InputTest, ButtonClicksUnlessDisabledOrGroupNotInteractable) {
    Node* canvas = MakeCanvas("C");
    Node* n = MakeImage(canvas, "Btn", {300, 300}, {100, 100});
    auto* btn = n->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    host->Click(300, 980);
    EXPECT_EQ(clicks, 1);
    btn->interactable = false;
    host->Click(300, 980);
    EXPECT_EQ(clicks, 1);
    btn->interactable = true;
    // The button's own flag is on again; the group sits on its parent canvas and blocks the click
    // from there.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    host->Click(300, 980);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, PressedTintWhileDownAndInside) {
    Node* canvas = MakeCanvas("C");
    Node* n = MakeImage(canvas, "Btn", {300, 300}, {100, 100});
    auto* btn = n->AddComponent<Button>();
    auto* img = n->GetComponent<Image>();
    host->PointerDown(300, 980);
    EXPECT_EQ(img->tint(), btn->pressedTint);
    host->PointerMove(600, 200);  // slid off: no longer pressed-looking
    EXPECT_EQ(img->tint(), btn->normalTint);
    host->PointerUp(600, 200);
    EXPECT_EQ(img->tint(), btn->normalTint);
}

// Pointer 0, the default, acts as the mouse and pointer 1 as a finger. The difference shows on
// release: the mouse is still over the button and goes back to the highlight, while a lifted
// finger is over nothing.
TEST_F(InputTest, MouseHoverHighlightsAndFingersDoNot) {
    Node* canvas = MakeCanvas("C");
    Node* n = MakeImage(canvas, "Btn", {300, 300}, {100, 100});
    auto* btn = n->AddComponent<Button>();
    auto* img = n->GetComponent<Image>();
    host->PointerMove(300, 980);  // a mouse comes over it
    EXPECT_EQ(img->tint(), btn->highlightedTint);
    host->PointerDown(300, 980);
    EXPECT_EQ(img->tint(), btn->pressedTint);
    host->PointerUp(300, 980);
    EXPECT_EQ(img->tint(), btn->highlightedTint) << "the mouse is still over it";
    host->PointerMove(600, 200);
    EXPECT_EQ(img->tint(), btn->normalTint);
    btn->interactable = false;
    host->PointerMove(300, 980);
    // A whole frame is run before the disabled tint is read, unlike the checks above, which read
    // the tint straight after the pointer call.
    host->Frame();
    EXPECT_EQ(img->tint(), btn->disabledTint);
    btn->interactable = true;
    // Takes the mouse off the button first, so that its hover cannot colour the finger checks
    // below.
    host->PointerMove(600, 200);

    // A finger: pressed while down, back to normal once lifted, never highlighted.
    host->PointerDown(300, 980, 1);
    EXPECT_EQ(img->tint(), btn->pressedTint);
    host->PointerUp(300, 980, 1);
    EXPECT_EQ(img->tint(), btn->normalTint);
}

TEST_F(InputTest, ReleaseOutsideIsNoClick) {
    Node* canvas = MakeCanvas("C");
    Node* n = MakeImage(canvas, "P", {300, 300}, {100, 100});
    auto* probe = n->AddComponent<Probe>();
    host->PointerDown(300, 980);
    host->PointerUp(600, 100);
    EXPECT_EQ(probe->down, 1);
    // The release goes to the node that was pressed, even though the pointer is elsewhere by then;
    // only the click needs both ends on the same node.
    EXPECT_EQ(probe->up, 1);
    EXPECT_EQ(probe->click, 0);
}

// A button inside a scroll view: a short move is still a click; a move past the threshold scrolls instead.
class DragClickTest : public InputTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(DragClickTest, ThresholdDecides) {
    auto [moveBy, expectClick] = GetParam();
    Node* canvas = MakeCanvas("C");
    Node* view = MakeImage(canvas, "View", {360, 640}, {400, 400});
    auto* sr = view->AddComponent<ScrollRect>();
    Node* content = view->CreateChild("Content");
    // Anchored along the view's top edge with a width delta of 0, the content is as wide as the
    // view. It is 2000 high in a view of 400, which leaves room for the longest move tested.
    content->rect().SetAnchors({0, 1}, {1, 1});
    content->rect().SetPivot({0.5f, 1});
    content->rect().SetSizeDelta({0, 2000});
    sr->content = content;
    Node* b = MakeImage(content, "Btn", {200, -100}, {200, 100});
    // Re-anchored to the content's top-left corner, which makes the y of -100 mean 100 below the
    // top edge.
    b->rect().SetAnchors({0, 1}, {0, 1});
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    host->input().dragThreshold = 10;

    // Asked for only after all anchors are set, since they decide where the button ends up.
    Vec2 btnPx = host->world().WorldToScreen(b->WorldPosition());
    host->PointerDown(btnPx.x, btnPx.y);
    // Smaller pixel y is further up the screen, so the drag pushes the content up and its anchored
    // y grows.
    host->PointerMove(btnPx.x, btnPx.y - moveBy);
    host->PointerUp(btnPx.x, btnPx.y - moveBy);
    EXPECT_EQ(clicks, expectClick ? 1 : 0) << "moved " << moveBy;
    if (!expectClick) {
        // The content follows the whole move, including the part that was needed to reach the
        // threshold: a move of 40 scrolls by 40, not by 30.
        EXPECT_NEAR(content->rect().anchoredPosition().y, moveBy, 1e-3);
    }
}

// With the threshold at 10, a move of 9 is still a click and a move of exactly 10 is already a
// drag.
INSTANTIATE_TEST_SUITE_P(Moves, DragClickTest,
                         ::testing::Values(std::make_pair(0.0f, true), std::make_pair(9.0f, true),
                                           std::make_pair(10.0f, false), std::make_pair(40.0f, false)));

TEST_F(InputTest, EnterAndExitFollowThePointerAcrossNodes) {
    Node* canvas = MakeCanvas("C");
    Node* a = MakeImage(canvas, "A", {100, 100}, {100, 100});
    Node* b = MakeImage(canvas, "B", {300, 100}, {100, 100});
    auto* pa = a->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    // A finger that presses A and slides onto B (a slide selection).
    host->PointerDown(100, 1180, 1);
    host->PointerMove(300, 1180, 1);
    // The finger had not moved over A before, so this enter comes from the press itself.
    EXPECT_EQ(pa->enter, 1);
    EXPECT_EQ(pa->exit, 1);
    EXPECT_EQ(pb->enter, 1);
    host->PointerUp(300, 1180, 1);
    EXPECT_EQ(pb->exit, 1);  // a lifted finger leaves
    // Press and release fell on different nodes, so neither one is clicked.
    EXPECT_EQ(pa->click + pb->click, 0);
}

TEST_F(InputTest, PointersAreIndependent) {
    Node* canvas = MakeCanvas("C");
    Node* a = MakeImage(canvas, "A", {100, 100}, {100, 100});
    Node* b = MakeImage(canvas, "B", {300, 100}, {100, 100});
    auto* pa = a->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    EventSystem& in = host->input();
    host->PointerDown(100, 1180, 0);
    host->PointerDown(300, 1180, 1);
    EXPECT_EQ(in.PressedPointerCount(), 2);
    host->PointerUp(300, 1180, 1);
    // B is clicked while pointer 0 still holds A, so one pointer's press and release do not wait
    // for the other's.
    EXPECT_EQ(pb->click, 1);
    EXPECT_TRUE(in.IsPointerPressed(0));
    EXPECT_TRUE(in.WasPointerReleasedThisFrame(1));
    host->PointerUp(100, 1180, 0);
    EXPECT_EQ(pa->click, 1);
    // The released flag lasts until a frame has run, so it is true before this line and false
    // after it.
    Frames(1);
    EXPECT_FALSE(in.WasPointerReleasedThisFrame(1));
}

TEST_F(InputTest, BackKeyAndKeysArePolledForOneFrameAndSignalled) {
    int backs = 0;
    std::vector<Key> keys;
    host->input().onBack.AddListener([&] { ++backs; });
    host->input().onKey.AddListener([&](const KeyEvent& e) {
        if (e.down) keys.push_back(e.key);
    });
    bool sawBack = false, sawZ = false;
    // The polled state is sampled inside the frame, where game code would read it. Both keys are
    // sent before the frame starts and must still be visible during it.
    host->onFrame = [&] {
        sawBack = host->input().BackPressed();
        sawZ = host->input().WasKeyPressed(Key::Z);
    };
    host->Key(Key::Escape);
    host->Key(Key::Z, true);
    Frames(1);
    EXPECT_TRUE(sawBack);
    EXPECT_TRUE(sawZ);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Escape, Key::Z}));
    Frames(1);
    EXPECT_FALSE(sawBack);
    // Schedules the key for the number after the current one, which is the frame that the next
    // Frames call runs. Key::Back must then behave as Escape did, in the polled state and in the
    // signal.
    host->At(host->frameNumber() + 1, [](HeadlessHost& h) { h.Key(Key::Back); });
    Frames(1);
    EXPECT_TRUE(sawBack);
    EXPECT_EQ(backs, 2);
}

TEST_F(InputTest, DestroyedNodeUnderPointerIsForgotten) {
    Node* canvas = MakeCanvas("C");
    Node* a = MakeImage(canvas, "A", {100, 100}, {100, 100});
    a->AddComponent<Probe>();
    host->PointerDown(100, 1180);
    Node::Destroy(a);
    // Lets the destruction take effect while the pointer is still down, so the move and release
    // below arrive when the pressed node is already gone.
    Frames(1);
    host->PointerMove(110, 1180);
    host->PointerUp(110, 1180);  // must not touch the deleted node
    EXPECT_EQ(canvas->ChildCount(), 0);
}
