// Animator states from a template: keyframes applied over time, loops, the finished callback and next states.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/Log.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

// Load builds a dialog from a JSON template whose states cover three cases: Open leads on to Idle,
// Idle loops and moves a child, and Close ends with nothing after it. The tests play a state, step
// time with Frames at 60 to the second and read the animated values back from the nodes. In the
// template a key is a time in seconds followed by its value or values.
class AnimatorTest : public EngineTest {
  protected:
    Node* Load() {
        auto tree = TemplateLoader::FromString(R"({
          "name": "Dialog",
          "components": [
            {"type": "CanvasGroup"},
            {"type": "Animator", "states": {
              "Open": {"next": "Idle", "tracks": [
                {"property": "scale", "keys": [[0, 0], [0.3, 1]]},
                {"property": "alpha", "keys": [[0, 0], [0.15, 1]]}]},
              "Idle": {"loop": true, "duration": 1, "tracks": [
                {"path": "Btn", "property": "rotation", "keys": [[0, 0], [0.5, 10], [1, 0]]}]},
              "Close": {"tracks": [{"property": "pos", "keys": [[0, 0, 0], [0.5, 0, -100]]}]}
            }}
          ],
          "children": [{"name": "Btn"}]
        })",
                                               "dialog.json");
        return Node::Instantiate(*tree, scene->CreateRoot("Root"));
    }
};

TEST_F(AnimatorTest, PlaysKeyframesThenTheNextState) {
    Node* d = Load();
    auto* anim = d->GetComponent<Animator>();
    std::vector<std::string> finished;
    anim->onStateFinished.AddListener([&](const std::string& s) { finished.push_back(s); });
    ASSERT_TRUE(anim->Play("Open"));
    // Play applies the first key at once, before any frame has run, so the dialog does not flash
    // at full size.
    EXPECT_EQ(d->rect().localScale().x, 0);
    Frames(9);  // 0.15 s
    // Scale is halfway to its key at 0.3 s, so 0.5, while alpha reached its last key at 0.15 s and
    // holds 1 from there.
    EXPECT_NEAR(d->rect().localScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(d->GetComponent<CanvasGroup>()->alpha(), 1, 1e-4);
    Frames(9);
    EXPECT_NEAR(d->rect().localScale().x, 1, 1e-4);
    EXPECT_EQ(finished, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(anim->currentState(), "Idle");
    // 15 frames are 0.25 s, half of the way to the key of 10 at 0.5 s, which gives a rotation of
    // 5.
    Frames(15);  // a quarter through the looping idle
    EXPECT_NEAR(d->Find("Btn")->rect().rotation(), 5, 1e-2);
    Frames(60);  // loops keep going and never finish
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndIgnored) {
    Node* d = Load();
    auto* anim = d->GetComponent<Animator>();
    std::vector<std::string> errors;
    auto prev = Log::SetSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    EXPECT_FALSE(anim->Play("Spin"));
    // The sink goes back before the assertions, since a failing ASSERT leaves the test at once and
    // would keep a sink that points at a dead local vector.
    Log::SetSink(prev);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Spin"), std::string::npos);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimatorTest, FinishedCallbackMayStartAnotherState) {
    Node* d = Load();
    auto* anim = d->GetComponent<Animator>();
    anim->onStateFinished.AddListener([&](const std::string& s) {
        if (s == "Open") anim->Play("Close");
    });
    anim->Play("Open");
    // Open lasts 18 frames; the extra one steps past its end. The 31 frames below do the same for
    // the 30 of Close.
    Frames(19);
    EXPECT_EQ(anim->currentState(), "Close");  // the callback's choice wins over "next"
    Frames(31);
    EXPECT_NEAR(d->rect().anchoredPosition().y, -100, 1e-3);
    EXPECT_FALSE(anim->IsPlaying());
}
