// Texture copies on a software target, blended by the renderer's own loops: at a texture's own size they
// must give SDL's own bytes (its blitter is the reference, tinted or not), and scaled ones the blend the
// renderer defines for them, on ARGB and XRGB targets, with random alphas, edges, clips and odd widths.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Picture.h"
#include "support/SoftwareTarget.h"

using namespace engine;

namespace {

constexpr int kW = 97, kH = 61;

struct Target : testsupport::SoftwareTarget {
    Target(Uint32 format, bool fast) : SoftwareTarget(kW, kH, format) {
        if (renderer) renderer->fastPaths = fast;
    }
    uint32_t At(int x, int y) const { return Pixel(x, y); }
};

// Premultiplied pixels in runs of four that are all clear, all opaque or mixed (random alphas, with clear
// and opaque ones among them), so both the vector loops' shortcuts and their blends are met.
std::shared_ptr<const Picture> RandomPicture(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t kind = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        if (i % 4 == 0) kind = rng() % 4;
        uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        if (kind == 3 && rng() % 4 == 0) a = rng() % 2 ? 0 : 255;
        auto channel = [&] { return a ? static_cast<uint32_t>(rng() % (a + 1)) : 0u; };
        px[i] = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
    }
    return Picture::Make(w, h, std::move(px));
}

void Quad(Renderer& r, Rect d, Color32 c, int tex) {
    const Vertex v[4] = {{{d.x, d.y + d.h}, c, {0, 1}},
                         {{d.x, d.y}, c, {0, 0}},
                         {{d.x + d.w, d.y}, c, {1, 0}},
                         {{d.x + d.w, d.y + d.h}, c, {1, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawMesh(v, 4, idx, 6, tex);
}

// A translucent clear, a random backdrop over it (translucent target pixels of every kind), then the copy.
struct Copy {
    const char* what;
    int texW, texH;
    Rect dst;
    Color32 tint;
    Rect clip;            // w 0: none
    bool slices = false;  // drawn as one mesh of its four quarters, each at its own size, spread apart
};

// The four quarters of the texture in one mesh, each at its own size, 3 pixels apart (as a sliced
// picture's corners are drawn).
void Slices(Renderer& r, Rect d, Color32 c, int tex) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (int q = 0; q < 4; ++q) {
        const float u0 = (q % 2) * 0.5f, v0 = (q / 2) * 0.5f, w = d.w / 2, h = d.h / 2;
        const float x = d.x + (q % 2) * (w + 3), y = d.y + (q / 2) * (h + 3);
        const int base = static_cast<int>(v.size());
        v.push_back({{x, y + h}, c, {u0, v0 + 0.5f}});
        v.push_back({{x, y}, c, {u0, v0}});
        v.push_back({{x + w, y}, c, {u0 + 0.5f, v0}});
        v.push_back({{x + w, y + h}, c, {u0 + 0.5f, v0 + 0.5f}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    r.DrawMesh(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), tex);
}

void DrawCopy(Renderer& r, const Picture& backdrop, const Picture& picture, const Copy& c, bool withCopy) {
    r.BeginFrame(Color(0.3f, 0.55f, 0.2f, 0.5f));
    Quad(r, {0, 0, kW, kH}, {255, 255, 255, 255}, r.PictureTexture(backdrop, kW, kH).id);
    if (withCopy) {
        if (c.clip.w > 0) r.PushClip(c.clip);
        const int tex = r.PictureTexture(picture, c.texW, c.texH).id;
        if (c.slices)
            Slices(r, c.dst, c.tint, tex);
        else
            Quad(r, c.dst, c.tint, tex);
        if (c.clip.w > 0) r.PopClip();
    }
    r.EndFrame();
}

const Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

}  // namespace

TEST(SoftwareCopy, CopiesAtTheirOwnSizeGiveSdlsBytes) {
    const Copy copies[] = {
        {"plain", 37, 23, {10, 7, 37, 23}, {255, 255, 255, 255}, {}},
        {"plain at a fractional position", 37, 23, {20.7f, 11.4f, 37, 23}, {255, 255, 255, 255}, {}},
        {"plain past the left and top edges", 37, 23, {-9, -5, 37, 23}, {255, 255, 255, 255}, {}},
        {"plain past the right and bottom edges",
         64,
         16,
         {kW - 20, kH - 10, 64, 16},
         {255, 255, 255, 255},
         {}},
        {"plain under a clip", 37, 23, {10, 7, 37, 23}, {255, 255, 255, 255}, {15.5f, 9.25f, 21, 11}},
        {"narrower than four pixels", 3, 5, {40, 30, 3, 5}, {255, 255, 255, 255}, {}},
        {"whole target", kW, kH, {0, 0, kW, kH}, {255, 255, 255, 255}, {}},
        {"tinted", 37, 23, {10, 7, 37, 23}, {200, 120, 40, 255}, {}},
        {"translucent", 37, 23, {12, 9, 37, 23}, {255, 255, 255, 130}, {}},
        {"tinted and translucent at a fraction", 64, 16, {3.6f, 40.9f, 64, 16}, {90, 250, 170, 201}, {}},
        {"tinted past the edges and clipped", 64, 16, {-30, -7, 64, 16}, {30, 60, 255, 77}, {0, 0, 25, 6}},
        {"tinted, narrower than four pixels", 3, 5, {kW - 2, kH - 3, 3, 5}, {1, 254, 128, 254}, {}},
        {"slices", 64, 16, {10, 20, 64, 16}, {255, 255, 255, 255}, {}, true},
        {"tinted slices at a fraction, clipped",
         64,
         16,
         {-5.5f, 30.25f, 64, 16},
         {180, 90, 255, 160},
         {0, 31, 60, 12},
         true},
    };
    const auto backdrop = RandomPicture(kW, kH, 7);
    for (const Uint32 format : kFormats)
        for (const Copy& c : copies) {
            const auto picture = RandomPicture(c.texW, c.texH, 11 + c.texW);
            Target sdl(format, false), own(format, true);
            ASSERT_TRUE(sdl.renderer && own.renderer) << SDL_GetError();
            DrawCopy(*sdl.renderer, *backdrop, *picture, c, true);
            DrawCopy(*own.renderer, *backdrop, *picture, c, true);
            // An XRGB target's top byte is unread, and SDL writes it its own way (a clear maps it to zero,
            // its tinted blitter clears it even under clear pixels); every other byte must match.
            const bool xrgb = format == SDL_PIXELFORMAT_RGB888;
            const uint32_t mask = xrgb ? 0x00FFFFFFu : ~0u;
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (((sdl.At(x, y) ^ own.At(x, y)) & mask) && differing++ < 3)
                        ADD_FAILURE() << c.what << (xrgb ? " (XRGB)" : "") << " at " << x << "," << y << ": "
                                      << std::hex << own.At(x, y) << ", SDL " << sdl.At(x, y);
            EXPECT_EQ(differing, 0) << c.what << (xrgb ? " (XRGB)" : "");
        }
}

// Scaled copies take the texel nearest each pixel's centre and blend it with one rounding: tinted,
// rgb = (s * a + d * (255 - a)) / 255 and alpha = a + d_alpha * (255 - a) / 255.
TEST(SoftwareCopy, ScaledCopiesBlendTheNearestTexel) {
    const Copy copies[] = {
        {"enlarged", 37, 23, {5.5f, 3.2f, 80.6f, 51.3f}, {255, 255, 255, 255}, {}},
        {"shrunk", 37, 23, {30, 20, 20, 9}, {255, 255, 255, 255}, {}},
        {"tinted", 37, 23, {2, 2, 50, 40}, {210, 40, 130, 255}, {}},
        {"translucent past the edges", 64, 16, {-15.3f, -7.8f, 130, 40}, {255, 255, 255, 99}, {}},
        {"tinted under a clip", 64, 16, {0, 10, 90, 45}, {77, 200, 255, 180}, {13.5f, 12.2f, 41, 17}},
        {"one pixel wide", 3, 5, {50, 5, 0.6f, 44}, {255, 255, 255, 255}, {}},
        {"past the right and bottom edges", 3, 5, {kW - 7, kH - 9, 22, 31}, {100, 100, 250, 240}, {}},
    };
    const auto backdrop = RandomPicture(kW, kH, 3);
    for (const Uint32 format : kFormats)
        for (const Copy& c : copies) {
            const auto picture = RandomPicture(c.texW, c.texH, 5 + c.texH);
            Target before(format, true), after(format, true);
            ASSERT_TRUE(before.renderer && after.renderer) << SDL_GetError();
            DrawCopy(*before.renderer, *backdrop, *picture, c, false);
            DrawCopy(*after.renderer, *backdrop, *picture, c, true);
            const int fx = static_cast<int>(c.dst.x), fy = static_cast<int>(c.dst.y);
            const int fw = std::max(static_cast<int>(c.dst.w), 1),
                      fh = std::max(static_cast<int>(c.dst.h), 1);
            int cx0 = 0, cy0 = 0, cx1 = kW, cy1 = kH;
            if (c.clip.w > 0) {
                cx0 = static_cast<int>(std::floor(c.clip.x)), cy0 = static_cast<int>(std::floor(c.clip.y));
                cx1 = static_cast<int>(std::ceil(c.clip.x + c.clip.w));
                cy1 = static_cast<int>(std::ceil(c.clip.y + c.clip.h));
            }
            int differing = 0, blended = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    uint32_t want = before.At(x, y);
                    if (x >= std::max(fx, cx0) && x < std::min(fx + fw, cx1) && y >= std::max(fy, cy0) &&
                        y < std::min(fy + fh, cy1)) {
                        const int sx = ((x - fx) * 2 + 1) * c.texW / (2 * fw);
                        const int sy = ((y - fy) * 2 + 1) * c.texH / (2 * fh);
                        const uint32_t s = SdlRenderer::Straight(picture->argb[sy * c.texW + sx]);
                        const uint32_t sa = (s >> 24) * c.tint.a / 255, inv = 255 - sa;
                        const uint32_t tint[3] = {c.tint.b, c.tint.g, c.tint.r};
                        uint32_t out = (sa + (want >> 24) * inv / 255) << 24;
                        for (int k = 0; k < 3; ++k) {
                            const uint32_t sc = ((s >> (8 * k)) & 0xFF) * tint[k] / 255;
                            out |= ((sc * sa + ((want >> (8 * k)) & 0xFF) * inv) / 255) << (8 * k);
                        }
                        blended += sa > 0 && sa < 255;
                        want = out;
                    }
                    if (want != after.At(x, y) && differing++ < 3)
                        ADD_FAILURE() << c.what << " at " << x << "," << y << ": " << std::hex
                                      << after.At(x, y) << ", expected " << want;
                }
            EXPECT_EQ(differing, 0) << c.what << (format == SDL_PIXELFORMAT_RGB888 ? " (XRGB)" : "");
            EXPECT_GT(blended, 0) << c.what << ": no translucent texel was met";
        }
}

// The pixel a scaled or turned copy gives over `below`: texel `s` (premultiplied, as pictures are) tinted,
// blended with one rounding.
uint32_t BlendModel(uint32_t texel, uint32_t below, Color32 tint) {
    const uint32_t s = SdlRenderer::Straight(texel);
    const uint32_t sa = (s >> 24) * tint.a / 255, inv = 255 - sa;
    if (sa == 0) return below;
    const uint32_t mod[3] = {tint.b, tint.g, tint.r};
    uint32_t out = (sa + (below >> 24) * inv / 255) << 24;
    for (int k = 0; k < 3; ++k) {
        const uint32_t sc = ((s >> (8 * k)) & 0xFF) * mod[k] / 255;
        out |= ((sc * sa + ((below >> (8 * k)) & 0xFF) * inv) / 255) << (8 * k);
    }
    return out;
}

// A picture turned on the target (the lucky wheel's sectors, turned texts) is drawn span by span, each
// pixel showing the texel under its centre: checked against that rule at every pixel whose centre is not
// on a texel's border (where rounding may pick either side), with a tint, translucency, clips and the
// target's edges.
TEST(SoftwareCopy, TurnedPicturesShowTheTexelUnderEachPixelCentre) {
    constexpr int kS = 44;
    const auto picture = RandomPicture(kS, kS, 21);
    struct Turn {
        const char* what;
        float degrees, cx, cy;
        Color32 tint;
        Rect clip;  // w 0: none
    };
    const Turn turns[] = {
        {"a little", 7, 48, 30, {255, 255, 255, 255}, {}},
        {"a quarter", 90, 48, 30, {255, 255, 255, 255}, {}},
        {"slanted and tinted at a fraction", 135, 50.5f, 29.3f, {200, 120, 240, 255}, {}},
        {"translucent, past the left edge", 200, 12, 30, {255, 255, 255, 140}, {}},
        {"under a clip", 33, 48, 30, {255, 255, 255, 255}, {40.5f, 20, 30, 25}},
    };
    const auto backdrop = RandomPicture(kW, kH, 9);
    for (const Turn& turn : turns) {
        Target own(SDL_PIXELFORMAT_ARGB8888, true), bare(SDL_PIXELFORMAT_ARGB8888, true);
        ASSERT_TRUE(own.renderer && bare.renderer) << SDL_GetError();
        const float a = turn.degrees * 3.14159265f / 180.0f, h = kS / 2.0f;
        const float cs = std::cos(a), sn = std::sin(a);
        auto at = [&](float x, float y) {
            return Vec2{turn.cx + x * cs - y * sn, turn.cy + x * sn + y * cs};
        };
        const Vertex v[4] = {{at(-h, h), turn.tint, {0, 1}},
                             {at(-h, -h), turn.tint, {0, 0}},
                             {at(h, -h), turn.tint, {1, 0}},
                             {at(h, h), turn.tint, {1, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (Target* t : {&own, &bare}) {
            Renderer& r = *t->renderer;
            r.BeginFrame(Color(0.3f, 0.55f, 0.2f, 0.5f));
            Quad(r, {0, 0, kW, kH}, {255, 255, 255, 255}, r.PictureTexture(*backdrop, kW, kH).id);
            if (t == &own) {
                if (turn.clip.w > 0) r.PushClip(turn.clip);
                r.DrawMesh(v, 4, idx, 6, r.PictureTexture(*picture, kS, kS).id);
                if (turn.clip.w > 0) r.PopClip();
            }
            r.EndFrame();
        }
        int checked = 0, differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Where the pixel's centre falls in the picture, in texels.
                const float dx = x + 0.5f - turn.cx, dy = y + 0.5f - turn.cy;
                const float tx = dx * cs + dy * sn + h, ty = -dx * sn + dy * cs + h;
                auto onBorder = [](float t) { return std::fabs(t - std::round(t)) < 0.02f; };
                if (onBorder(tx) || onBorder(ty)) continue;
                const bool inClip =
                    turn.clip.w == 0 ||
                    (x >= std::ceil(turn.clip.x - 0.5f) && x + 1 <= turn.clip.x + turn.clip.w &&
                     y >= turn.clip.y && y + 1 <= turn.clip.y + turn.clip.h);
                const bool inside = tx > 0 && ty > 0 && tx < kS && ty < kS;
                if (turn.clip.w > 0 && inside && !inClip &&
                    !(x < turn.clip.x - 1 || y < turn.clip.y - 1 || x > turn.clip.x + turn.clip.w ||
                      y > turn.clip.y + turn.clip.h))
                    continue;  // a clip's own border pixel
                uint32_t want = bare.At(x, y);
                if (inside && inClip)
                    want = BlendModel(picture->argb[static_cast<int>(ty) * kS + static_cast<int>(tx)], want,
                                      turn.tint);
                ++checked;
                if (want != own.At(x, y) && differing++ < 3)
                    ADD_FAILURE() << turn.what << " at " << x << "," << y << ": " << std::hex << own.At(x, y)
                                  << ", expected " << want;
            }
        EXPECT_GT(checked, kW * kH / 2) << turn.what;
        EXPECT_EQ(differing, 0) << turn.what;
    }
}
