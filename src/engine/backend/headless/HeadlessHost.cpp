// Deterministic clock, scripted input and offscreen drawing.
#include "engine/backend/headless/HeadlessHost.h"

#include "engine/backend/sdl/Offscreen.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"

namespace engine {

// Runs the engine without a window, on a clock that moves by kFrameTime each frame. Actions stored
// with At() run at the start of their frame and can press keys and buttons or resize the screen.
// Drawing needs the offscreen target, made only when render is set; without it renderer() is null
// and screenshots fail.
HeadlessHost::HeadlessHost(const HeadlessConfig& config) : _config(config) {
    if (_config.render) _target = CreateOffscreenTarget(_config.width, _config.height, _config.fastDrawing);
    world().SetScreenSize(_config.width, _config.height);
}

HeadlessHost::~HeadlessHost() = default;

Renderer* HeadlessHost::renderer() {
    return _target ? &_target->renderer() : nullptr;
}

void HeadlessHost::OutputSize(int& w, int& h) {
    w = _config.width;
    h = _config.height;
}

void HeadlessHost::Resize(int width, int height) {
    if (width == _config.width && height == _config.height) return;
    _config.width = width;
    _config.height = height;
    // The old target is replaced, so a renderer() pointer obtained earlier must not be kept.
    if (_config.render) _target = CreateOffscreenTarget(width, height, _config.fastDrawing);
    Notify(LifecycleEvent::Resized);
}

float HeadlessHost::BeginBackendFrame() {
    Time::BeginFrame(kFrameTime);
    auto range = _script.equal_range(frameNumber());
    std::vector<std::function<void(HeadlessHost&)>> due;
    // Due actions are moved out and erased before the first one runs, because an action may call
    // At() and change _script. One added for this same frame is not run in this pass.
    for (auto it = range.first; it != range.second; ++it) due.push_back(std::move(it->second));
    _script.erase(range.first, range.second);
    for (auto& fn : due) fn(*this);
    return kFrameTime;
}

void HeadlessHost::Key(engine::Key key, bool ctrl, bool shift) {
    KeyEvent e;
    e.key = key;
    e.ctrl = ctrl;
    e.shift = shift;
    input().KeyInput(e);
    // The release goes out at once with the same modifiers, so press and release fall in one
    // frame.
    e.down = false;
    input().KeyInput(e);
}

void HeadlessHost::Pad(PadButton button) {
    input().gamepad().Button(0, button, true);
    input().gamepad().Button(0, button, false);
}

void HeadlessHost::At(uint64_t frame, std::function<void(HeadlessHost&)> action) {
    _script.emplace(frame, std::move(action));
}

bool HeadlessHost::SaveScreenshot(const std::string& path) {
    if (!_target) {
        Log::Error("cannot save screenshot " + path + ": the headless host is not drawing");
        return false;
    }
    return _target->SavePng(path);
}

Color32 HeadlessHost::Pixel(int x, int y) {
    return _target ? _target->Pixel(x, y) : Color32{0, 0, 0, 0};
}

}  // namespace engine
