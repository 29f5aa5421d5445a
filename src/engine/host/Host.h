// The frame loop shared by every backend: input, the game's per-frame callback, the scene passes, drawing.
// A Host owns the world and the event system. Create one with CreateSdlHost (a window) or HeadlessHost.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/input/EventSystem.h"
#include "engine/input/Keys.h"
#include "engine/platform/Color.h"
#include "engine/scene/Signal.h"
#include "engine/scene/World.h"

namespace engine {

class Renderer;

class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Host {
  public:
    Host();
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    World& world() { return *_world; }
    EventSystem& input() { return *_input; }
    // Null when the host does not draw (a headless host without rendering).
    virtual Renderer* renderer() = 0;

    // The game's per-frame entry: after input, before the components' Update.
    std::function<void()> onFrame;
    // Focus lost/gained, minimised/restored, resized, quit requested.
    Signal<LifecycleEvent> onLifecycle;

    // One frame: clock, input, onFrame, Update, tweens, LateUpdate, destroy queue, drawing, then in what is
    // left of the frame's share the textures of screens prepared ahead (World::PrepareAhead).
    // Returns false once a quit was requested.
    bool Frame();
    // Frames until quit, or at most maxFrames (< 0: no limit). Returns the number of frames run.
    int Run(int maxFrames = -1);
    void Quit() { _quit = true; }
    bool quitRequested() const { return _quit; }
    uint64_t frameNumber() const { return _frame; }

  protected:
    // Advances the backend: returns this frame's length in seconds and dispatches pending input.
    virtual float BeginBackendFrame() = 0;
    // Size of the drawing surface in pixels.
    virtual void OutputSize(int& w, int& h) = 0;
    virtual void EndBackendFrame() {}
    void Notify(LifecycleEvent e) { onLifecycle.Invoke(e); }

  private:
    // A frame's own work plus textures made ahead stay within this; under the minimum none are made.
    static constexpr double kFrameWorkMs = 5.0;
    static constexpr double kPrepareMinMs = 1.0;
    std::unique_ptr<World> _world;
    std::unique_ptr<EventSystem> _input;
    bool _quit = false;
    uint64_t _frame = 0;
};

struct WindowConfig {
    int width = 450, height = 800;  // window size in screen points (portrait)
    const char* title = "Tenfold";
};

// A window with SDL's renderer. Throws HostError "no display available (...); try --headless" when no display
// can be opened.
std::unique_ptr<Host> CreateSdlHost(const WindowConfig& config = {});

}  // namespace engine
