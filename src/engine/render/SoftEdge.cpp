// Cutting meshes into the pieces a vertical fade is linear on.
#include "engine/render/SoftEdge.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {{a.pos.x + (b.pos.x - a.pos.x) * t, a.pos.y + (b.pos.y - a.pos.y) * t},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

// The part of a convex polygon on one side of the line y = at (keepBelow: the part with y >= at).
void CutAt(const std::vector<Vertex>& in, float at, bool keepBelow, std::vector<Vertex>& out) {
    out.clear();
    auto inside = [at, keepBelow](const Vertex& v) { return keepBelow ? v.pos.y >= at : v.pos.y <= at; };
    for (size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % in.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) {
            out.push_back(Lerp(a, b, (at - a.pos.y) / (b.pos.y - a.pos.y)));
            out.back().pos.y = at;  // on the line exactly, whatever the rounding of the step
        }
    }
}

}  // namespace

float VerticalFade::At(float y) const {
    if (depth <= 0) return 1.0f;
    const float d = std::min(y - top, bottom - y);
    return std::clamp(d / depth, 0.0f, 1.0f);
}

bool FadeMesh(const Vertex* verts, int vertexCount, const int* indices, int indexCount,
              const VerticalFade& fade, std::vector<Vertex>& outVerts, std::vector<int>& outIndices) {
    if (!fade.active()) return false;
    bool touches = false;
    for (int i = 0; i < vertexCount && !touches; ++i)
        touches = verts[i].pos.y < fade.top + fade.depth || verts[i].pos.y > fade.bottom - fade.depth;
    if (!touches) return false;
    outVerts.clear();
    outIndices.clear();
    // The fade is linear between these lines: the edges and where each ramp ends (they meet in the middle
    // of a band narrower than two ramps).
    const float middle = (fade.top + fade.bottom) * 0.5f;
    const std::array<float, 4> lines = {fade.top, std::min(fade.top + fade.depth, middle),
                                        std::max(fade.bottom - fade.depth, middle), fade.bottom};
    std::vector<Vertex> tri, upper, piece;
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        tri = {verts[a], verts[b], verts[c]};
        const float lo = std::min({tri[0].pos.y, tri[1].pos.y, tri[2].pos.y});
        const float hi = std::max({tri[0].pos.y, tri[1].pos.y, tri[2].pos.y});
        for (size_t s = 0; s + 1 < lines.size(); ++s) {
            if (lines[s + 1] <= lines[s] || hi < lines[s] || lo > lines[s + 1]) continue;
            CutAt(tri, lines[s], true, upper);
            if (upper.size() < 3) continue;
            CutAt(upper, lines[s + 1], false, piece);
            if (piece.size() < 3) continue;
            const int base = static_cast<int>(outVerts.size());
            for (Vertex v : piece) {
                v.color.a = static_cast<uint8_t>(std::lround(v.color.a * fade.At(v.pos.y)));
                outVerts.push_back(v);
            }
            for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i)
                outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
        }
    }
    return true;
}

}  // namespace engine
