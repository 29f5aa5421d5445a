// The first touch as the selection input reads it: where it is and whether it ended this frame. The app binds
// the engine's event system once at start-up (as the game's one input); unbound, nothing touches the screen.
#pragma once

#include "engine/scene/Math.h"

namespace engine {
class EventSystem;
}

class MouseEvent {
  public:
    // The game's one input (CommonFunction::Input) is what the touch is read from.
    static void Bind(engine::EventSystem* input);
    static engine::EventSystem* Input();

    // The first touch's screen position; the zero vector when nothing touches.
    static engine::Vec2 Position();
    // A first touch exists and it ended or was cancelled this frame.
    static bool IsPointUp();
    // Fingers (or the mouse button) held down right now.
    static int TouchCount();
};
