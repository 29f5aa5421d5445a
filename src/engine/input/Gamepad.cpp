// Pad buttons and the left stick turned into key presses (see Gamepad.h).
#include "engine/input/Gamepad.h"

#include "engine/input/EventSystem.h"
#include "engine/platform/Log.h"

namespace engine {

// Turns pad buttons and stick movement into KeyEvents for the EventSystem. Button looks up the
// bound key and Axis reduces the stick to -1, 0 or 1 per axis; both end in Press, which sends an
// event only when the pad's set of held keys changes. Disconnected releases through Press too,
// before the pad's entry is erased.
GamepadInput::GamepadInput(EventSystem& input) : _input(input) {
    _bindings.fill(Key::Unknown);
    Bind(PadButton::DpadUp, Key::Up);
    Bind(PadButton::DpadDown, Key::Down);
    Bind(PadButton::DpadLeft, Key::Left);
    Bind(PadButton::DpadRight, Key::Right);
    Bind(PadButton::A, Key::Return);
    Bind(PadButton::B, Key::Escape);
    Bind(PadButton::Start, Key::Escape);
}

void GamepadInput::Bind(PadButton button, Key key) {
    if (button == PadButton::Count) return;
    _bindings[static_cast<size_t>(button)] = key;
}

void GamepadInput::Connected(int pad, const std::string& name) {
    // A pad number already present keeps its held keys and stick state.
    _pads.try_emplace(pad);
    Log::Info("gamepad connected: " + name);
}

void GamepadInput::Disconnected(int pad) {
    auto it = _pads.find(pad);
    if (it == _pads.end()) return;
    // A copy, because Press erases from held and would invalidate the loop's iterator.
    const std::set<Key> held = it->second.held;
    for (Key k : held) Press(it->second, k, false);
    _pads.erase(it);
    Log::Info("gamepad disconnected");
}

void GamepadInput::Press(Pad& pad, Key key, bool down) {
    if (key == Key::Unknown) return;
    if (down == (pad.held.count(key) > 0)) return;  // already so (a stick and the d-pad on one arrow)
    if (down)
        pad.held.insert(key);
    else
        pad.held.erase(key);
    KeyEvent e;
    e.key = key;
    e.down = down;
    _input.KeyInput(e);
}

void GamepadInput::Button(int pad, PadButton button, bool down) {
    if (button == PadButton::Count) return;
    Press(_pads[pad], Binding(button), down);
}

void GamepadInput::Axis(int pad, PadAxis axis, float value) {
    Pad& p = _pads[pad];
    const size_t a = axis == PadAxis::LeftX ? 0 : 1;
    const Key negative = a == 0 ? Key::Left : Key::Up;
    const Key positive = a == 0 ? Key::Right : Key::Down;
    // Between the two thresholds the old direction stays, so a stick resting near one doesn't
    // flicker: 0.55 presses, 0.4 keeps the key down, 0.25 releases it.
    int dir = p.stick[a];
    if (value >= STICK_PRESS)
        dir = 1;
    else if (value <= -STICK_PRESS)
        dir = -1;
    else if (value > -STICK_RELEASE && value < STICK_RELEASE)
        dir = 0;
    if (dir == p.stick[a]) return;
    // A jump straight from 1 to -1 releases the old arrow before the opposite one is pressed.
    if (p.stick[a] != 0) Press(p, p.stick[a] > 0 ? positive : negative, false);
    p.stick[a] = dir;
    if (dir != 0) Press(p, dir > 0 ? positive : negative, true);
}

}  // namespace engine
