// SDL's game controller API feeding the engine's gamepad input: controllers are opened as they are plugged
// in (also those present at start) and closed as they go; buttons and the left stick are passed on.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input/Gamepad.h"

namespace engine {

class SdlGamepads {
  public:
    explicit SdlGamepads(GamepadInput& pads);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a controller's (and was handled).
    bool Handle(const SDL_Event& e);

  private:
    GamepadInput& _pads;
    bool _ready = false;
    std::map<SDL_JoystickID, SDL_GameController*> _open;
};

}  // namespace engine
