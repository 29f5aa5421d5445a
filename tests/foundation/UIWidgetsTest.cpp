// Button cool-down and click sound, the full-screen blocker, delayed buttons, and the disc picture's fill
// colours and touch shape.
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"
#include "foundation/ui/FullScreenMask.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UISound.h"
#include "foundation/widgets/Widgets.h"
#include "support/SceneFixture.h"

namespace {

// A 200 by 100 button on the middle canvas is tapped through a real event system, while a click
// counter and a list of sound names record what got through. Each test sets up the button, mask or
// delay tool, moves time on with fx.Seconds and then reads those records. The disc test works
// without this fixture and calls the mesh and touch methods directly.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Node* canvas = fx.world->Find("/UIRoot/MiddleCanvas");
        btn = canvas->CreateChild("Btn");
        btn->rect().SetSizeDelta({200, 100});
        btn->AddComponent<engine::Image>();
        button = btn->AddComponent<UIButton>();
        button->onClick.AddListener([this] { ++clicks; });
        UISound::Handler = [this](std::string_view s) { sounds.emplace_back(s); };
    }
    void Tap() {
        input.PointerDown(0, {360, 640});
        input.PointerUp(0, {360, 640});
    }
    // Must stay above input: members are built in declaration order, and input is constructed from
    // *fx.world.
    testsupport::SceneFixture fx;
    engine::EventSystem input{*fx.world};
    engine::Node* btn = nullptr;
    UIButton* button = nullptr;
    int clicks = 0;
    std::vector<std::string> sounds;
};

TEST_F(ButtonTest, SecondTapWithinTheCoolDownIsNotReceived) {
    Tap();
    fx.Seconds(0.3f);
    Tap();
    EXPECT_EQ(clicks, 1);
    fx.Seconds(0.25f);  // 0.55 s after the first tap
    // The refused tap at 0.3 s must not restart the wait. If it did, this tap would come only 0.25
    // s later, less than the 0.3 s just shown to be too short.
    Tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sounds, (std::vector<std::string>{"btn", "btn"}));
}

TEST_F(ButtonTest, NoCoolDownWhenSwitchedOffAndNoSoundWhenNotWanted) {
    button->SetCDTimer(0);
    button->SetBtnNeedSound(false);
    Tap();
    Tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(sounds.empty());
    // This call alone has to bring sound back, since sound was switched off above.
    button->SetBtnSound("pop", true);
    Tap();
    EXPECT_EQ(sounds, (std::vector<std::string>{"pop"}));
}

TEST_F(ButtonTest, HoverAndPressAreReported) {
    std::vector<std::string> seen;
    button->onPress = [&](bool d) { seen.push_back(d ? "down" : "up"); };
    Tap();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonTest, FullScreenMaskSwallowsTapsUntilItsTimerEnds) {
    FullScreenMask* mask = FullScreenMask::Instance();
    ASSERT_NE(mask, nullptr);
    mask->SetEnable(1.1f);
    Tap();
    EXPECT_EQ(clicks, 0);
    fx.Seconds(1.15f);
    EXPECT_FALSE(mask->IsEnabled());
    Tap();
    // One click, not two: the swallowed tap is dropped, not delivered late.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DelayedButtonsShowAfterTheirDelay) {
    DelayShowBtnTool* tool = DelayShowBtnTool::Instance();
    tool->AddBtn(btn, 2.0f);
    EXPECT_FALSE(btn->activeSelf());
    fx.Seconds(1.9f);
    EXPECT_FALSE(btn->activeSelf());
    fx.Seconds(0.25f);
    EXPECT_TRUE(btn->activeSelf());
    EXPECT_EQ(tool->PendingCount(), 0);
}

TEST(CircleImage, HalfFillLightsTheFirst26OutlineVerticesAndTouchesFollowTheDisc) {
    testsupport::SceneFixture fx;
    engine::Node* n = fx.world->Find("/UIRoot/TopCanvas")->CreateChild("Disc");
    n->rect().SetSizeDelta({100, 100});
    auto* disc = n->AddComponent<CircleImage>();
    disc->SetColor({1, 0, 0, 1});
    disc->fillPercent = 0.5f;
    engine::Mesh mesh;
    engine::Rect r = n->LocalRect();
    disc->PopulateMesh(mesh, r);
    ASSERT_EQ(mesh.verts.size(), 52u);  // centre + 51 outline vertices
    int lit = 0;
    for (size_t k = 1; k < mesh.verts.size(); ++k)
        lit += mesh.verts[k].color == engine::Color32{255, 0, 0, 255};
    // Half of the 50 steps between 51 outline vertices is 25 steps, which have 26 end points.
    EXPECT_EQ(lit, 26);
    EXPECT_EQ(mesh.verts[0].color, (engine::Color32{127, 127, 127, 255}));
    EXPECT_TRUE(disc->HitTest({0, 0}, r));
    // (47, 47) lies about 66.5 from the centre, beyond the radius of 50, though each coordinate is
    // under 50.
    EXPECT_FALSE(disc->HitTest({47, 47}, r));  // inside the rectangle, outside the disc
}

}  // namespace
