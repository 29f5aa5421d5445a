// Eases, tween timing, delays, loops, completion callbacks, Kill with and without completing, tweens whose
// node is deleted, fades and Catmull-Rom paths.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

// Checks curve functions against known points, and running tweens by stepping the game with
// Frames. A tween is set up in one statement; Frames then advances it at 60 frames a second, and
// the test reads the node, a callback counter or the tween's handle. The frame counts are
// therefore chosen from the durations: 0.5 seconds is 30 frames. Several counts go a frame or more
// past the end, so that rounding in the summed time cannot leave a tween unfinished.
struct EaseCase {
    Ease ease;
    float t, expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, KnownValues) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4) << static_cast<int>(c.ease) << " at " << c.t;
}

// Expected values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
// InOutSine at 0.25 is (1 - cos(pi / 4)) / 2 = 0.1464. The last case passes a time beyond the end:
// it must be held at 1, because the bare OutQuad formula would fall back to 0 at 2.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      // Back curves overshoot: past 1 on the way out, below 0 on the way in.
                      EaseCase{Ease::OutBack, 0.7f, 1.0802f}, EaseCase{Ease::InBack, 0.3f, -0.0802f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{Ease::InBack, 0.0f, 0.0f}, EaseCase{Ease::OutQuad, 2.0f, 1.0f}));

TEST(EaseNames, ParseKnownAndRejectUnknown) {
    Ease e;
    EXPECT_TRUE(EaseFromName("OutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_FALSE(EaseFromName("Sideways", e));
}

class TweenTest : public EngineTest {
  protected:
    // Both anchors sit on the same point, so the node is pinned rather than stretched, and its
    // anchored position starts at (0, 0), which the expected positions below count from.
    Node* MakeNode() {
        Node* n = scene->CreateRoot("T");
        n->rect().SetAnchors({0, 0}, {0, 0});
        return n;
    }
};

TEST_F(TweenTest, MovesOverItsDurationAndCompletesOnce) {
    Node* n = MakeNode();
    int done = 0;
    Tween::AnchorPos(n, {60, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(15);  // a quarter of a second
    EXPECT_NEAR(n->rect().anchoredPosition().x, 30, 1e-3);
    EXPECT_EQ(done, 0);
    Frames(15);
    EXPECT_NEAR(n->rect().anchoredPosition().x, 60, 1e-3);
    EXPECT_EQ(done, 1);
    // Frames after the end must not call the callback again, and the finished tween must no longer
    // count as running on the node.
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::IsTweening(n));
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenItStarts) {
    Node* n = MakeNode();
    Tween::Scale(n, 2.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(20);
    EXPECT_EQ(n->rect().localScale(), (Vec2{1, 1}));
    n->rect().SetLocalScale(0.0f);  // changed during the delay: the tween starts from here
    Frames(11);                     // one frame past the delay
    // The delay takes 30 of the 31 frames, so one frame of the 15-frame scaling has run: 0 + 2 *
    // 1/15 = 0.133. Had the start value been taken when the tween was made, the scale would be
    // about 1.07.
    EXPECT_NEAR(n->rect().localScale().x, 2.0f / 15, 1e-2);
    Frames(20);
    EXPECT_NEAR(n->rect().localScale().x, 2.0f, 1e-4);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Node* n = MakeNode();
    int done = 0;
    Tweener a = Tween::Rotate(n, 90, 1.0f).OnComplete([&] { ++done; });
    Frames(6);
    a.Kill();
    float stopped = n->rect().rotation();
    Frames(60);
    EXPECT_EQ(n->rect().rotation(), stopped);  // stays where it stopped
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.IsActive());

    Tweener b = Tween::Rotate(n, 45, 1.0f).OnComplete([&] { ++done; });
    // Killed before a single frame has run, so the jump to 45 and the callback both come from Kill
    // itself. The count of 1 also shows that the first tween's callback stayed silent.
    b.Kill(true);
    EXPECT_EQ(n->rect().rotation(), 45);  // jumped to the end
    EXPECT_EQ(done, 1);

    Tween::AnchorPosX(n, 10, 1.0f);
    Tween::AnchorPosY(n, 10, 1.0f);
    // Kill by node returns how many tweens it stopped: the two position tweens, without the
    // rotations that ended earlier.
    EXPECT_EQ(Tween::Kill(n), 2);
}

TEST_F(TweenTest, TweenOfADeletedNodeStopsSilently) {
    Node* n = MakeNode();
    int done = 0;
    Tweener t = Tween::AnchorPos(n, {100, 100}, 0.5f).OnComplete([&] { ++done; });
    Node::Destroy(n);
    // Twice the tween's duration, so a callback that was still pending would have fired by now.
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // harmless on a gone target
    EXPECT_EQ(TweenManager::Instance().Count(), 0);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStarted) {
    Node* n = MakeNode();
    Tween::AnchorPosX(n, 100, 0.5f).SetEase(Ease::Linear).SetLoops(2, true);
    // Each loop lasts 30 frames, so frame 45 is 15 frames into the way back: 100 - 50 = 50. The
    // second loop ends at frame 60.
    Frames(45);  // halfway back
    EXPECT_NEAR(n->rect().anchoredPosition().x, 50, 1e-2);
    Frames(20);
    EXPECT_NEAR(n->rect().anchoredPosition().x, 0, 1e-3);
}

TEST_F(TweenTest, FadeUsesTheCanvasGroupElseTheGraphic) {
    Node* canvas = MakeCanvas("C");
    Node* withGroup = MakeImage(canvas, "G", {0, 0}, {10, 10});
    auto* group = withGroup->AddComponent<CanvasGroup>();
    Node* plain = MakeImage(canvas, "P", {0, 0}, {10, 10});
    Tween::Fade(withGroup, 0, 0.2f);
    Tween::Fade(plain, 0.5f, 0.2f);
    Frames(13);
    EXPECT_EQ(group->alpha(), 0);
    // With a group on the node the image's own alpha must stay at 1; fading both would apply the
    // fade twice.
    EXPECT_EQ(withGroup->GetComponent<Image>()->color().a, 1);
    EXPECT_NEAR(plain->GetComponent<Image>()->color().a, 0.5f, 1e-5);
}

TEST_F(TweenTest, DelayedCallAndValue) {
    int calls = 0;
    float last = -1;
    Tween::DelayedCall(0.1f, [&] { ++calls; });
    Tween::Value(0, 10, 0.1f, [&](float v) { last = v; }).SetEase(Ease::Linear);
    // A tenth of a second is 6 frames: after 5 the call is still waiting, after 7 it has run once
    // and the value has reached its end.
    Frames(5);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(last, 10);
}

TEST_F(TweenTest, PathPassesThroughItsWaypoints) {
    Node* n = MakeNode();
    std::vector<Vec2> seen;
    Tween::Path(n, {{100, 0}, {100, 100}}, 1.0f).OnUpdate([&] {
        seen.push_back(n->rect().anchoredPosition());
    });
    Frames(61);
    EXPECT_NEAR(n->rect().anchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(n->rect().anchoredPosition().y, 100, 1e-3);
    // The curve goes through the corner waypoint (100, 0) on the way.
    float nearest = 1e9f;
    // The positions are sampled once a frame, so none need fall exactly on the corner; the closest
    // one has to come within 3 units.
    for (Vec2 p : seen) nearest = std::min(nearest, (p - Vec2{100, 0}).Length());
    EXPECT_LT(nearest, 3.0f);
    // Catmull-Rom itself: ends and interior points are on the curve.
    std::vector<Vec2> pts{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(CatmullRom(pts, 0), (Vec2{0, 0}));
    // Three points make two segments, so 0.5 falls exactly on the middle point.
    EXPECT_EQ(CatmullRom(pts, 0.5f), (Vec2{10, 0}));
    EXPECT_EQ(CatmullRom(pts, 1), (Vec2{10, 10}));
}
