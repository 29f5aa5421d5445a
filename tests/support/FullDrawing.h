// What a fast frame on the software target showed, against a drawing of the same frame in full: every pixel
// of the frame the target holds is read, the frame is drawn again in full (with the plain drawing, one SDL
// call per mesh, or with the fast paths over the whole target) and the pixels that differ are counted. The
// fast drawing is then restored, so the next frame starts from it. The plain drawing turns pictures with
// SDL's triangles, which sample a little differently along edges: frames with turned pictures are compared
// with the fast drawing in full.
#pragma once

#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/SceneRenderer.h"

namespace testsupport {

inline std::vector<engine::Color32> TargetPixels(engine::HeadlessHost& host, int w, int h) {
    std::vector<engine::Color32> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = host.Pixel(x, y);
    return out;
}

enum class FullDrawing { Plain, Fast };

inline int DifferencesFromFullDrawing(engine::HeadlessHost& host, engine::SdlRenderer& r, int w, int h,
                                      FullDrawing how = FullDrawing::Plain) {
    const std::vector<engine::Color32> shown = TargetPixels(host, w, h);
    r.fastPaths = how == FullDrawing::Fast;
    r.Invalidate();
    r.BeginFrame(host.world().backgroundColor());
    engine::RenderWorld(host.world(), r);
    r.EndFrame();
    const std::vector<engine::Color32> full = TargetPixels(host, w, h);
    r.fastPaths = true;
    r.Invalidate();
    r.BeginFrame(host.world().backgroundColor());
    engine::RenderWorld(host.world(), r);
    r.EndFrame();
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += !(shown[i] == full[i]);
    return differing;
}

}  // namespace testsupport
