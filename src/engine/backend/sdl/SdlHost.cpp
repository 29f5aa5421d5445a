// The windowed host: an SDL2 window (portrait, resizable, HiDPI), its renderer, the event pump (mouse, touch,
// wheel, keys, gamepads, window and app lifecycle) and a 60 frames-per-second pace. A window whose frames
// stop changing is not drawn again and sleeps until an event comes, waking a few times a second for timers.
// The renderer is the GPU's; when OpenGL runs on the processor (Mesa's llvmpipe and kin), SDL's software
// renderer draws straight onto the window surface instead (see RendererChoice.h).
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/RendererChoice.h"
#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/TextLayout.h"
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
        // The fonts load on pango's thread while SDL reaches the display and opens the window.
        StartLoadingFonts();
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
        if (!CreateRenderer()) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw HostError("no display available (cannot create a renderer: " + err + "); try --headless");
        }
        _renderer->keepsPresentedFrame = true;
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
        // Controllers are looked for once the first frame is on screen (the device scan is not free); those
        // already plugged in are announced as added then.
        if (!_gamepads && _framesBegun++ == 1) _gamepads = std::make_unique<SdlGamepads>(input().gamepad());
        Pump();
        FollowWindowSurface();
        return dt;
    }

    void EndBackendFrame() override {
        PresentDamage();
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
    // The accelerated renderer unless the setting or a software rasteriser behind it says otherwise; then
    // SDL's software renderer on the window surface. False when neither can be made.
    bool CreateRenderer() {
        const char* value = SDL_getenv("TENFOLD_RENDERER");
        std::optional<RendererSetting> parsed = ParseRendererSetting(value);
        if (!parsed)
            Log::Error(std::string("TENFOLD_RENDERER must be software or accelerated, not '") + value +
                       "'; choosing by the graphics driver");
        const RendererSetting setting = parsed.value_or(RendererSetting::Auto);
        std::string why = "TENFOLD_RENDERER=software";
        bool acceleratedFailed = false;
        bool tryAccelerated = setting != RendererSetting::Software;
        if (setting == RendererSetting::Auto && GlOnlyOnProcessor(Facts())) {
            why = "OpenGL would run on the processor";
            tryAccelerated = false;
        }
        if (tryAccelerated) {
            _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (_sdl) {
                SDL_RendererInfo info{};
                SDL_GetRendererInfo(_sdl, &info);
                const std::string name = info.name ? info.name : "";
                const std::string gl = CurrentGlRenderer(name);
                if (ChooseRenderer(setting, name, gl) == RendererKind::Accelerated) {
                    Log::Info("window renderer: " + name + (gl.empty() ? "" : " (" + gl + ")"));
                    _renderer = std::make_unique<SdlRenderer>(_sdl);
                    return true;
                }
                why = name + " on " + (gl.empty() ? "the processor" : gl);
                SDL_DestroyRenderer(_sdl);
                _sdl = nullptr;
            } else {
                acceleratedFailed = true;
                why = std::string("no accelerated renderer: ") + SDL_GetError();
            }
        }
        // The window's own pixels as the window system shares them, with no GL texture behind the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        _surface = _sdl ? SDL_GetWindowSurface(_window) : nullptr;
        if (_sdl && _surface) {
            Log::Info("window renderer: software on the window surface (" + why + ")");
            _renderer = std::make_unique<SdlRenderer>(_sdl, _surface);
            _renderer->hostPresents = true;  // just the parts that changed; see PresentDamage
            return true;
        }
        if (_sdl) SDL_DestroyRenderer(_sdl);
        _sdl = nullptr;
        _surface = nullptr;
        if (acceleratedFailed) return false;
        // The window has no surface of its own to draw on: the accelerated renderer it is, slow or not.
        Log::Error(std::string("software renderer unavailable (") + SDL_GetError() +
                   "); drawing with the accelerated one");
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_sdl) return false;
        _renderer = std::make_unique<SdlRenderer>(_sdl);
        return true;
    }

    // The display as seen before OpenGL is loaded. On X11 the server's extensions tell whether OpenGL can
    // reach a GPU: DRI3 or DRI2 for Mesa's drivers, NV-GLX for NVIDIA's own.
    DisplayFacts Facts() const {
        DisplayFacts facts;
        const char* driver = SDL_GetCurrentVideoDriver();
        facts.videoDriver = driver ? driver : "";
        facts.softwareForced = MesaSoftwareForced(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"));
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (facts.videoDriver != "x11" || !SDL_GetWindowWMInfo(_window, &wm) || wm.subsystem != SDL_SYSWM_X11)
            return facts;
        // SDL has libX11 loaded already; its query is looked up there rather than linked.
        void* x11 = SDL_LoadObject("libX11.so.6");
        using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
        auto query =
            x11 ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension")) : nullptr;
        if (query) {
            auto has = [&](const char* name) {
                int opcode = 0, event = 0, error = 0;
                return query(wm.info.x11.display, name, &opcode, &event, &error) != 0;
            };
            facts.directRendering = has("DRI3") || has("DRI2") || has("NV-GLX");
        }
        if (x11) SDL_UnloadObject(x11);
        return facts;
    }

    // GL_RENDERER of the context an OpenGL renderer just made current; empty for other renderers.
    static std::string CurrentGlRenderer(const std::string& sdlName) {
        if ((sdlName != "opengl" && sdlName != "opengles2") || !SDL_GL_GetCurrentContext()) return "";
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* s = getString ? getString(GL_RENDERER) : nullptr;
        return s ? reinterpret_cast<const char*>(s) : "";
    }

    // A frame drawn on the window surface reaches the screen only where it changed.
    void PresentDamage() {
        if (!_surface) return;
        const std::vector<SDL_Rect>& damage = _renderer->LastDamage();
        if (damage.empty()) return;
        SDL_RenderFlush(_sdl);  // what SDL still holds back lands on the surface first
        if (SDL_UpdateWindowSurfaceRects(_window, damage.data(), static_cast<int>(damage.size())) != 0)
            SDL_UpdateWindowSurface(_window);
    }

    // A resized window gets a new surface (SDL frees the old one); the renderer draws on the current one.
    void FollowWindowSurface() {
        if (!_surface) return;
        SDL_Surface* now = SDL_GetWindowSurface(_window);
        if (!now || now == _surface) return;
        _surface = now;
        _renderer->SetSoftwareTarget(now);
    }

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
    SDL_Surface* _surface = nullptr;  // the window surface the software renderer draws on (null: GPU)
    std::unique_ptr<SdlRenderer> _renderer;
    std::map<SDL_FingerID, int> _fingers;
    std::unique_ptr<SdlGamepads> _gamepads;
    uint64_t _last = 0;
    int _unchangedFrames = 0;
    int _framesBegun = 0;
    static constexpr int kIdleWakeMs = 100;
};
}  // namespace

std::unique_ptr<Host> CreateSdlHost(const WindowConfig& config) {
    return std::make_unique<SdlHost>(config);
}

}  // namespace engine
