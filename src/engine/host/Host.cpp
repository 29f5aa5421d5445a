// The frame loop.
#include "engine/host/Host.h"

#include <chrono>

#include "engine/platform/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

Host::Host() : _world(std::make_unique<World>()), _input(std::make_unique<EventSystem>(*_world)) {}

Host::~Host() {
    // Scene components that listen to the input (key handlers) let go of it while the world is torn down.
    _world.reset();
    _input.reset();
}

bool Host::Frame() {
    if (_quit) return false;
    const auto start = std::chrono::steady_clock::now();
    ++_frame;
    _world->MakeCurrent();
    int w = 0, h = 0;
    OutputSize(w, h);
    _world->SetScreenSize(w, h);
    // The clock moves before input so touches are stamped with this frame's time.
    float dt = BeginBackendFrame();
    (void)dt;
    if (onFrame) onFrame();
    _world->Update();
    _world->LateUpdate();
    if (Renderer* r = renderer()) {
        r->BeginFrame(_world->backgroundColor());
        RenderWorld(*_world, *r);
        r->EndFrame();
        // Screens queued to open soon get their textures made in what is left of this frame's share.
        const bool limited = _world->PrepareShareLimited();
        const double share = _world->NextPrepareShareMs(kFrameWorkMs);
        if (_world->HasPrepareAhead()) {
            const double spent =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Only a frame with little work of its own starts a node larger than what is left: one that
            // opens a screen or plays much is not made longer by it.
            if (spent < share - kPrepareMinMs)
                PrepareAheadStep(*_world, *r, share - spent, !limited && spent < kPrepareMinMs);
        }
    }
    EndBackendFrame();
    _input->EndFrame();
    return !_quit;
}

int Host::Run(int maxFrames) {
    int n = 0;
    while (!_quit && (maxFrames < 0 || n < maxFrames)) {
        Frame();
        ++n;
    }
    return n;
}

}  // namespace engine
