// Gamepads as the keys a player would press: each button is bound to a key (the d-pad to the arrows, A to
// Return, B and Start to Escape by default; the game binds the rest), and the left stick pushed past a
// threshold presses the arrow of its direction until it comes back. Pads come and go while the game runs
// (hot-plug); a pad that goes lets go of everything it held. Backends report pads here; tests do too.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/input/Keys.h"

namespace engine {

class EventSystem;

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY };  // -1 left/up .. 1 right/down

class GamepadInput {
  public:
    static constexpr float STICK_PRESS = 0.5f;    // pushed this far, the stick presses its arrow
    static constexpr float STICK_RELEASE = 0.3f;  // and lets go once back within this

    explicit GamepadInput(EventSystem& input);

    // The key a button stands for; Key::Unknown makes the button do nothing.
    void Bind(PadButton button, Key key);
    Key Binding(PadButton button) const { return _bindings[static_cast<size_t>(button)]; }

    void Connected(int pad, const std::string& name);
    void Disconnected(int pad);
    void Button(int pad, PadButton button, bool down);
    void Axis(int pad, PadAxis axis, float value);

    int ConnectedCount() const { return static_cast<int>(_pads.size()); }

  private:
    struct Pad {
        std::set<Key> held;  // keys this pad holds down (buttons and stick)
        int stick[2] = {0, 0};
    };
    void Press(Pad& pad, Key key, bool down);

    EventSystem& _input;
    std::array<Key, static_cast<size_t>(PadButton::Count)> _bindings{};
    std::map<int, Pad> _pads;
};

}  // namespace engine
