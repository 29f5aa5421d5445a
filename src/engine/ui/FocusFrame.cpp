// The focus mark's mesh: a rounded ring.
#include "engine/ui/FocusFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kCornerSteps = 8;  // segments of a quarter circle

// The points of a rounded rectangle's outline, counter-clockwise from the right edge's top, inset by
// `inset`: each corner an arc of `steps` segments around its own centre.
void RoundedOutline(const Rect& r, float radius, float inset, std::vector<Vec2>& out) {
    out.clear();
    const float rad = std::max(radius - inset, 0.0f);
    const float x0 = r.x + inset, y0 = r.y + inset, x1 = r.x + r.w - inset, y1 = r.y + r.h - inset;
    const Vec2 centres[4] = {
        {x1 - rad, y1 - rad}, {x0 + rad, y1 - rad}, {x0 + rad, y0 + rad}, {x1 - rad, y0 + rad}};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k <= kCornerSteps; ++k) {
            const float a =
                static_cast<float>(M_PI) * 0.5f *
                (static_cast<float>(corner) + static_cast<float>(k) / static_cast<float>(kCornerSteps));
            out.push_back({centres[corner].x + rad * std::cos(a), centres[corner].y + rad * std::sin(a)});
        }
}

}  // namespace

void FocusFrame::PopulateMesh(Mesh& mesh, const Rect& r) {
    mesh.Clear();
    const Color32 c = ToColor32(color());
    const float w = std::min({lineWidth, r.w * 0.5f, r.h * 0.5f});
    if (w <= 0) return;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    std::vector<Vec2> outer, inner;
    RoundedOutline(r, radius, 0, outer);
    RoundedOutline(r, radius, w, inner);
    const int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        mesh.verts.push_back({outer[static_cast<size_t>(i)], c, {0, 0}});
        mesh.verts.push_back({inner[static_cast<size_t>(i)], c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        mesh.AddTriangle(a, b, a + 1);
        mesh.AddTriangle(a + 1, b, b + 1);
    }
}

}  // namespace engine
