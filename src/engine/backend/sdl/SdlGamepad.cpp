// Controllers opened and closed with hot-plug, their events mapped to the engine's pad buttons and axes.
#include "engine/backend/sdl/SdlGamepad.h"

#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Turns SDL's controller events into calls on GamepadInput, keeping the open controllers in a map
// keyed by instance id, the id that button, axis and removal events carry. The constructor starts
// the subsystem, Handle() takes one event at a time, and the destructor closes what is still open
// before the subsystem stops. A button without a counterpart makes MapButton() return false with
// its output untouched; Handle() then passes nothing on but still claims the event.
bool MapButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlGamepads::SdlGamepads(GamepadInput& pads) : _pads(pads) {
    // Without controller support the game plays on with mouse and keys.
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ready) Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
    for (auto& [id, controller] : _open) SDL_GameControllerClose(controller);
    _open.clear();
    // Subsystem starts are counted by SDL, so only a successful start is paired with a quit.
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);  // a device index here
            if (!controller) {
                Log::Warning(std::string("cannot open gamepad: ") + SDL_GetError());
                return true;
            }
            // The device index is good only for opening; the instance id stays the same while the
            // controller is connected.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (_open.count(id)) {  // already open (reported at start and again)
                // Opening a controller twice yields the same handle with a raised use count. This
                // close gives back the extra use, and the handle in _open stays valid.
                SDL_GameControllerClose(controller);
                return true;
            }
            _open[id] = controller;
            // SDL may return null when it knows no name, hence the fallback.
            const char* name = SDL_GameControllerName(controller);
            _pads.Connected(id, name ? name : "gamepad");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = _open.find(e.cdevice.which);  // an instance id here
            if (it != _open.end()) {
                SDL_GameControllerClose(it->second);
                _open.erase(it);
            }
            // Reported even when the id was not in _open.
            _pads.Disconnected(e.cdevice.which);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (MapButton(e.cbutton.button, b))
                _pads.Button(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is lopsided, -32768 to 32767, so each side has its own divisor and
            // both ends reach exactly -1 and 1; -16384 gives -0.5.
            const float v = e.caxis.value < 0 ? e.caxis.value / 32768.0f : e.caxis.value / 32767.0f;
            // Motion on other axes is claimed as handled but not passed on.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _pads.Axis(e.caxis.which, PadAxis::LeftX, v);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _pads.Axis(e.caxis.which, PadAxis::LeftY, v);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
