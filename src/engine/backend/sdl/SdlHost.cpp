// The windowed host: an SDL2 window (portrait, resizable, HiDPI), its renderer, the event pump (mouse, touch,
// wheel, keys, gamepads, window and app lifecycle) and a 60 frames-per-second pace. A window whose frames
// stop changing is not drawn again and sleeps until an event comes, waking a few times a second for timers.
#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/host/Host.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

class SdlHost : public Host {
  public:
    explicit SdlHost(const WindowConfig& cfg) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw HostError(std::string("no display available (") + SDL_GetError() + "); try --headless");
        // SDL falls back to drivers that show nothing when no display is reachable; a window there would run
        // unseen, so treat them as no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string driverName = driver ? driver : "";
        if (driverName.empty() || driverName == "offscreen" || driverName == "dummy" ||
            driverName == "evdev") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw HostError("no display available (video driver '" + driverName + "'); try --headless");
        }
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        _window = SDL_CreateWindow(cfg.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                   cfg.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            std::string err = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw HostError("no display available (" + err + "); try --headless");
        }
        // Smaller than this the digits stop being readable; wider windows keep the portrait between bands.
        SDL_SetWindowMinimumSize(_window, 270, 480);
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_sdl) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw HostError("no display available (cannot create a renderer: " + err + "); try --headless");
        }
        _renderer = std::make_unique<SdlRenderer>(_sdl);
        _renderer->keepsPresentedFrame = true;
        _gamepads = std::make_unique<SdlGamepads>(input().gamepad());
        _last = SDL_GetPerformanceCounter();
    }
    ~SdlHost() override {
        _gamepads.reset();
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    Renderer* renderer() override { return _renderer.get(); }

  protected:
    void OutputSize(int& w, int& h) override { SDL_GetRendererOutputSize(_sdl, &w, &h); }

    float BeginBackendFrame() override {
        uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - _last) / static_cast<float>(SDL_GetPerformanceFrequency());
        _last = now;
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (debugger, drag of the window) is not a time jump
        Time::BeginFrame(dt);
        Pump();
        return dt;
    }

    void EndBackendFrame() override {
        // Two unchanged frames in a row with no animation running: nothing moves until an event, a timer or
        // an answer from the network changes something, so wait for an event, waking now and then for the
        // rest.
        _unchangedFrames = _renderer->LastFrameUnchanged() ? _unchangedFrames + 1 : 0;
        if (_unchangedFrames >= 2 && TweenManager::Instance().Count() == 0 && !world().HasPrepareAhead()) {
            SDL_WaitEventTimeout(nullptr, kIdleWakeMs);
            return;
        }
        // Pace to 60 fps when vsync is not doing it.
        uint64_t freq = SDL_GetPerformanceFrequency();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - _last) / freq;
        double target = 1.0 / 60.0;
        if (spent < target - 0.001) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }

  private:
    // Window points -> output pixels (HiDPI windows have more pixels than points).
    Vec2 ToPixels(float x, float y) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GetRendererOutputSize(_sdl, &pw, &ph);
        return {x * pw / std::max(ww, 1), y * ph / std::max(wh, 1)};
    }

    int FingerPointer(SDL_FingerID finger, bool create) {
        auto it = _fingers.find(finger);
        if (it != _fingers.end()) return it->second;
        if (!create) return -1;
        // The first finger down is pointer 0 (like the left mouse button); the others count up from 1.
        int id = 0;
        std::vector<int> used;
        for (auto& [f, p] : _fingers) used.push_back(p);
        while (std::find(used.begin(), used.end(), id) != used.end()) ++id;
        _fingers[finger] = id;
        return id;
    }

    void Pump() {
        SDL_Event e;
        EventSystem& in = input();
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    Notify(LifecycleEvent::QuitRequested);
                    Quit();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        in.PointerDown(0, ToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        in.PointerUp(0, ToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        in.PointerMove(0, ToPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    in.Wheel(ToPixels(mx, my), {e.wheel.preciseX * dir, e.wheel.preciseY * dir});
                    break;
                }
                case SDL_FINGERDOWN: {
                    int w = 0, h = 0;
                    OutputSize(w, h);
                    in.PointerDown(FingerPointer(e.tfinger.fingerId, true),
                                   {e.tfinger.x * w, e.tfinger.y * h}, true);
                    break;
                }
                case SDL_FINGERMOTION: {
                    int id = FingerPointer(e.tfinger.fingerId, false);
                    int w = 0, h = 0;
                    OutputSize(w, h);
                    if (id >= 0) in.PointerMove(id, {e.tfinger.x * w, e.tfinger.y * h}, true);
                    break;
                }
                case SDL_FINGERUP: {
                    int id = FingerPointer(e.tfinger.fingerId, false);
                    int w = 0, h = 0;
                    OutputSize(w, h);
                    if (id >= 0) in.PointerUp(id, {e.tfinger.x * w, e.tfinger.y * h}, true);
                    _fingers.erase(e.tfinger.fingerId);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    KeyEvent k;
                    k.key = MapKey(e.key.keysym.sym);
                    k.down = e.type == SDL_KEYDOWN;
                    k.repeat = e.key.repeat != 0;
                    k.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                    k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                    k.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                    if (k.key != Key::Unknown) in.KeyInput(k);
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            in.PointerCancel(0);
                            Notify(LifecycleEvent::FocusLost);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            Notify(LifecycleEvent::FocusGained);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            Notify(LifecycleEvent::Minimized);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            _renderer->Invalidate();
                            Notify(LifecycleEvent::Restored);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            _renderer->Invalidate();
                            Notify(LifecycleEvent::Resized);
                            break;
                        case SDL_WINDOWEVENT_SHOWN:  // shown again after being hidden: back in front
                            _renderer->Invalidate();
                            Notify(LifecycleEvent::Restored);
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            _renderer->Invalidate();  // what the window showed may be gone
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    Notify(LifecycleEvent::Minimized);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    Notify(LifecycleEvent::Restored);
                    break;
                default:
                    if (_gamepads) _gamepads->Handle(e);  // controllers plugged, pulled, pressed, pushed
                    break;
            }
        }
    }

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::map<SDL_FingerID, int> _fingers;
    std::unique_ptr<SdlGamepads> _gamepads;
    uint64_t _last = 0;
    int _unchangedFrames = 0;
    static constexpr int kIdleWakeMs = 100;
};
}  // namespace

std::unique_ptr<Host> CreateSdlHost(const WindowConfig& config) {
    return std::make_unique<SdlHost>(config);
}

}  // namespace engine
