// Gamepad input as keys: default and game bindings, the left stick's press and release thresholds, the stick
// and the d-pad on one arrow, and a pad pulled out while it holds keys.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/input/EventSystem.h"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// Feeds raw pad calls (connect, button, axis, disconnect) into the gamepad input and checks the
// key events that come out of the event system. The fixture owns a headless host, and a listener
// on onKey appends key and direction to a list in arrival order. A test empties the list, makes
// its pad calls and compares the list with no frame run in between, so the keys must change inside
// the pad call itself.
struct Recorder {
    explicit Recorder(engine::EventSystem& in) {
        // The listener holds this, so the recorder has to stay where it was built; a copy would
        // get no events of its own.
        in.onKey.AddListener([this](const engine::KeyEvent& e) { events.push_back({e.key, e.down}); });
    }
    struct Ev {
        Key key;
        bool down;
        bool operator==(const Ev&) const = default;
    };
    std::vector<Ev> events;
};

class GamepadTest : public ::testing::Test {
  protected:
    engine::HeadlessHost host{engine::HeadlessConfig{720, 1280, false}};
    // Members are built in declaration order, so host must stay above these references and the
    // recorder, which are all taken from it.
    engine::EventSystem& input = host.input();
    engine::GamepadInput& pads = input.gamepad();
    Recorder rec{input};
};

TEST_F(GamepadTest, ButtonsPressTheirKeys) {
    pads.Connected(3, "test pad");
    pads.Bind(PadButton::X, Key::H);
    const struct {
        PadButton button;
        Key key;
    } cases[] = {{PadButton::DpadUp, Key::Up},     {PadButton::DpadDown, Key::Down},
                 {PadButton::DpadLeft, Key::Left}, {PadButton::DpadRight, Key::Right},
                 {PadButton::A, Key::Return},      {PadButton::B, Key::Escape},
                 {PadButton::Start, Key::Escape},  {PadButton::X, Key::H}};
    // The X row checks the Bind above, the others the defaults. B and Start share Escape, so each
    // row lets go before the next one presses.
    for (const auto& c : cases) {
        rec.events.clear();
        pads.Button(3, c.button, true);
        EXPECT_TRUE(input.IsKeyDown(c.key));
        pads.Button(3, c.button, false);
        EXPECT_EQ(rec.events, (std::vector<Recorder::Ev>{{c.key, true}, {c.key, false}}))
            << static_cast<int>(c.button);
    }
    rec.events.clear();
    pads.Button(3, PadButton::Y, true);  // unbound: nothing
    EXPECT_TRUE(rec.events.empty());
    pads.Button(3, PadButton::B, true);
    EXPECT_TRUE(input.BackPressed()) << "B is the back key";
}

// The rows are one continuous movement, each starting from the state the last one left. That is
// why 0.4 stands twice: coming from rest it presses nothing, and coming from 0.9 it keeps Right
// held. Pressing therefore starts above 0.4 and by 0.6, and letting go happens below 0.4 and by
// 0.1.
TEST_F(GamepadTest, StickPressesPastHalfAndLetsGoNearTheMiddle) {
    const struct {
        PadAxis axis;
        float value;
        std::vector<Recorder::Ev> then;
    } steps[] = {
        {PadAxis::LeftX, 0.4f, {}},                                        // not far enough
        {PadAxis::LeftX, 0.6f, {{Key::Right, true}}},                      // pushed right
        {PadAxis::LeftX, 0.9f, {}},                                        // still right: no repeat
        {PadAxis::LeftX, 0.4f, {}},                                        // between the thresholds: held
        {PadAxis::LeftX, 0.1f, {{Key::Right, false}}},                     // back in the middle
        {PadAxis::LeftX, -0.7f, {{Key::Left, true}}},                      //
        {PadAxis::LeftX, 0.8f, {{Key::Left, false}, {Key::Right, true}}},  // straight across
        {PadAxis::LeftX, 0.0f, {{Key::Right, false}}},                     //
        {PadAxis::LeftY, 0.7f, {{Key::Down, true}}},                       // y grows downwards
        {PadAxis::LeftY, -0.7f, {{Key::Down, false}, {Key::Up, true}}},
        {PadAxis::LeftY, 0.0f, {{Key::Up, false}}},
    };
    for (const auto& s : steps) {
        rec.events.clear();
        pads.Axis(0, s.axis, s.value);
        EXPECT_EQ(rec.events, s.then) << "axis " << static_cast<int>(s.axis) << " at " << s.value;
    }
}

TEST_F(GamepadTest, StickAndDpadShareTheArrowAndAPulledPadLetsGo) {
    pads.Connected(1, "one");
    pads.Connected(2, "two");
    EXPECT_EQ(pads.ConnectedCount(), 2);
    pads.Axis(1, PadAxis::LeftX, 1.0f);
    pads.Button(1, PadButton::DpadRight, true);  // already held by the stick: no second press
    pads.Button(1, PadButton::A, true);
    pads.Button(2, PadButton::DpadUp, true);
    EXPECT_EQ(rec.events,
              (std::vector<Recorder::Ev>{{Key::Right, true}, {Key::Return, true}, {Key::Up, true}}));

    rec.events.clear();
    pads.Disconnected(1);
    EXPECT_EQ(pads.ConnectedCount(), 1);
    EXPECT_FALSE(input.IsKeyDown(Key::Right));
    EXPECT_FALSE(input.IsKeyDown(Key::Return));
    EXPECT_TRUE(input.IsKeyDown(Key::Up)) << "the other pad still holds its arrow";
    // Right was held by both stick and d-pad yet is released once; with Return that makes two
    // events.
    EXPECT_EQ(rec.events.size(), 2u);
    pads.Disconnected(1);  // twice: nothing more
    EXPECT_EQ(rec.events.size(), 2u);
}

}  // namespace
