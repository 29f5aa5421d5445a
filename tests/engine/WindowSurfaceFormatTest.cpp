// A window surface on a 24-bit X display is XRGB (SDL's RGB888), not ARGB: the renderer draws on it through
// the same direct pixel paths, and every frame must show the colours it shows on an ARGB surface, including
// frames drawn again only in part.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Picture.h"
#include "support/SoftwareTarget.h"

using namespace engine;

namespace {

// A software renderer on a surface of one format.
struct Target : testsupport::SoftwareTarget {
    explicit Target(Uint32 format) : SoftwareTarget(160, 120, format) {}
    uint32_t Rgb(int x, int y) const { return Pixel(x, y) & 0x00FFFFFFu; }
};

void Quad(Renderer& r, float x, float y, float w, float h, Color32 c, int tex = 0) {
    const Vertex v[4] = {
        {{x, y + h}, c, {0, 1}}, {{x, y}, c, {0, 0}}, {{x + w, y}, c, {1, 0}}, {{x + w, y + h}, c, {1, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawMesh(v, 4, idx, 6, tex);
}

// One frame: opaque and translucent fills, a picture tinted at its own size and stretched, a triangle
// (a general mesh) and a clip; `step` moves one fill so later frames change only in part.
void DrawFrame(Renderer& r, const std::shared_ptr<const Picture>& picture, int step) {
    r.BeginFrame(Color(0.9f, 0.85f, 0.8f, 1));
    Quad(r, 10, 10, 60, 40, {30, 120, 200, 255});
    Quad(r, 40.5f, 20.25f, 70, 50, {200, 40, 60, 150});
    const int tex = r.PictureTexture(*picture, 32, 32).id;
    Quad(r, 90, 60, 32, 32, {255, 200, 120, 230}, tex);
    Quad(r, 5.5f, 70.5f, 50.3f, 41.7f, {255, 255, 255, 255}, tex);
    const Vertex tri[3] = {{{120, 10}, {20, 160, 90, 200}, {0, 0}},
                           {{155, 50}, {20, 160, 90, 200}, {0, 0}},
                           {{100, 55}, {20, 160, 90, 200}, {0, 0}}};
    const int triIdx[3] = {0, 1, 2};
    r.DrawMesh(tri, 3, triIdx, 3, 0);
    r.PushClip({60, 0, 40, 120});
    Quad(r, 50.0f + step * 7, 80, 30, 30, {90, 90, 20, 180});
    r.PopClip();
    r.EndFrame();
}

}  // namespace

TEST(WindowSurfaceFormat, XrgbSurfaceShowsTheColoursOfAnArgbOne) {
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t a = static_cast<uint32_t>((x * 8) & 0xFF);  // premultiplied: colour <= alpha
            px[y * 32 + x] = (a << 24) | ((a * y / 31) << 16) | ((a / 2) << 8) | (a * (31 - y) / 31);
        }
    std::shared_ptr<const Picture> picture = Picture::Make(32, 32, px);
    ASSERT_TRUE(picture);
    Target argb(SDL_PIXELFORMAT_ARGB8888), xrgb(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(argb.renderer && xrgb.renderer) << SDL_GetError();
    for (int step = 0; step < 4; ++step) {
        DrawFrame(*argb.renderer, picture, step);
        DrawFrame(*xrgb.renderer, picture, step);
        int differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (argb.Rgb(x, y) != xrgb.Rgb(x, y) && differing++ < 3)
                    ADD_FAILURE() << "frame " << step << " at " << x << "," << y << ": " << std::hex
                                  << argb.Rgb(x, y) << " on ARGB, " << xrgb.Rgb(x, y) << " on XRGB";
        EXPECT_EQ(differing, 0) << "frame " << step;
    }
    // The later frames were drawn only where they changed, on both: the XRGB surface took the direct paths.
    EXPECT_GT(xrgb.renderer->framesPartial, 0u);
    EXPECT_EQ(xrgb.renderer->framesPartial, argb.renderer->framesPartial);
}
