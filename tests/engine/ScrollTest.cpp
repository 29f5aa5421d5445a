// Scroll view: inertia and deceleration after a fling, clamping at the ends, elastic spring-back, the wheel,
// normalized positions and the value-changed event.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

class ScrollTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node* canvas = MakeCanvas("C");
        view = MakeImage(canvas, "View", {360, 640}, {400, 600});  // world 160..560 x 340..940
        sr = view->AddComponent<ScrollRect>();
        content = view->CreateChild("Content");
        content->rect().SetAnchors({0, 1}, {1, 1});
        content->rect().SetPivot({0.5f, 1});
        content->rect().SetSizeDelta({0, 3000});
        sr->content = content;
    }
    float Y() const { return content->rect().anchoredPosition().y; }
    // Drags pointer 0 by dy screen pixels (negative: up) in steps of one frame each.
    void Fling(float dy, int steps) {
        host->PointerDown(360, 600);
        for (int i = 1; i <= steps; ++i) {
            host->PointerMove(360, 600 + dy * i / steps);
            Frames(1);
        }
        host->PointerUp(360, 600 + dy);
    }
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* sr = nullptr;
};

TEST_F(ScrollTest, FlingKeepsMovingAndDecelerates) {
    sr->movementType = MovementType::Clamped;
    Fling(-300, 5);  // finger up: content moves up
    float atRelease = Y();
    EXPECT_NEAR(atRelease, 300, 1e-3);
    float v0 = sr->velocity().y;
    EXPECT_GT(v0, 1000);
    Frames(10);
    float v1 = sr->velocity().y;
    EXPECT_GT(Y(), atRelease);  // inertia carried it on
    EXPECT_LT(v1, v0);
    EXPECT_NEAR(v1, v0 * std::pow(sr->decelerationRate, 10.0f / 60.0f), v0 * 0.02f);
    Frames(600);
    EXPECT_EQ(sr->velocity().y, 0.0f);  // eventually at rest
}

TEST_F(ScrollTest, ClampedStopsAtTheEnds) {
    sr->movementType = MovementType::Clamped;
    Fling(200, 4);  // pulling down at the top: nowhere to go
    EXPECT_NEAR(Y(), 0, 1e-3);
    sr->SetVelocity({0, 1e6f});
    Frames(30);
    EXPECT_NEAR(Y(), 2400, 1e-2);  // content 3000 tall in a 600 view
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollTest, ElasticOverscrollSpringsBack) {
    sr->movementType = MovementType::Elastic;
    host->PointerDown(360, 600);
    host->PointerMove(360, 800);
    float pulled = Y();
    EXPECT_LT(pulled, 0);     // over the top edge...
    EXPECT_GT(pulled, -200);  // ...by less than the finger moved (rubber band)
    host->PointerUp(360, 800);
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5);
}

TEST_F(ScrollTest, WheelScrollsTheViewUnderThePointer) {
    sr->movementType = MovementType::Clamped;
    host->Wheel(360, 600, -2);  // wheel down: content moves up two notches
    EXPECT_NEAR(Y(), 2 * sr->scrollSensitivity, 1e-3);
    host->Wheel(360, 600, 5);
    EXPECT_NEAR(Y(), 0, 1e-3);
    host->Wheel(50, 50, -1);  // not over the view
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollTest, NormalizedPositionAndValueChanged) {
    std::vector<Vec2> changes;
    sr->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
    Frames(1);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);  // at the top
    sr->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 1200, 1e-2);
    Frames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-4);
    Frames(1);
    EXPECT_EQ(changes.size(), 1u);  // nothing moved
    sr->vertical = false;           // dragging off along y
    Fling(-100, 2);
    EXPECT_NEAR(Y(), 1200, 1e-2);
}

TEST_F(ScrollTest, ShortContentStaysAtTheTop) {
    content->rect().SetSizeDelta({0, 300});
    sr->movementType = MovementType::Clamped;
    Fling(-200, 4);
    Frames(30);
    EXPECT_NEAR(Y(), 0, 1e-3);
}
