// The headless host: no window. The clock advances exactly 1/60 s per frame; input is scripted (direct calls
// dispatch at once, scheduled ones at the start of a given frame); drawing, when enabled, goes to an
// offscreen software surface that can be saved as PNG, pixel for pixel what a window of that size would show.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace engine {

class OffscreenTarget;

struct HeadlessConfig {
    int width = 720, height = 1280;  // output pixels
    bool render = true;              // false: no drawing at all (logic-only tests)
    bool fastDrawing = true;         // false: the plain reference drawing (see CreateOffscreenTarget)
};

class HeadlessHost : public Host {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit HeadlessHost(const HeadlessConfig& config = {});
    ~HeadlessHost() override;

    Renderer* renderer() override;

    // Scripted input, dispatched at once (screen pixels, origin top-left). Pointer 0 is the first touch.
    void PointerDown(float x, float y, int id = 0) { input().PointerDown(id, {x, y}, id != 0); }
    void PointerMove(float x, float y, int id = 0) { input().PointerMove(id, {x, y}, id != 0); }
    void PointerUp(float x, float y, int id = 0) { input().PointerUp(id, {x, y}, id != 0); }
    void Click(float x, float y, int id = 0) {
        PointerDown(x, y, id);
        PointerUp(x, y, id);
    }
    void Key(engine::Key key, bool ctrl = false, bool shift = false);
    // A press and release of a button of gamepad 0 (connected on first use).
    void Pad(PadButton button);
    // The left stick of gamepad 0 pushed to `value` on `axis` (-1 .. 1).
    void Stick(PadAxis axis, float value) { input().gamepad().Axis(0, axis, value); }
    void Wheel(float x, float y, float notches) { input().Wheel({x, y}, {0, notches}); }
    // Runs action at the start of frame `frame` (frame numbers count from 1), before onFrame.
    void At(uint64_t frame, std::function<void(HeadlessHost&)> action);

    // The output changes size from the next frame on, as a resized window does (with the resize signal).
    void Resize(int width, int height);

    // Writes the last drawn frame as PNG (false and a logged error without rendering or on failure).
    bool SaveScreenshot(const std::string& path);
    // A pixel of the last drawn frame (transparent black without rendering).
    Color32 Pixel(int x, int y);

  protected:
    float BeginBackendFrame() override;
    void OutputSize(int& w, int& h) override;

  private:
    HeadlessConfig _config;
    std::unique_ptr<OffscreenTarget> _target;
    std::multimap<uint64_t, std::function<void(HeadlessHost&)>> _script;
};

}  // namespace engine
