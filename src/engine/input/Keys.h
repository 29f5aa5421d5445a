// Keys the game reacts to, independent of the backend's key codes.
#pragma once

namespace engine {

enum class Key {
    Unknown,
    Escape,
    Back,
    Space,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool repeat = false;
    bool ctrl = false, shift = false, alt = false;
};

// Application lifecycle notifications from the platform.
enum class LifecycleEvent { FocusLost, FocusGained, Minimized, Restored, QuitRequested, Resized };

}  // namespace engine
