// Masks with a soft edge: meshes are cut where the fade starts and ends and their alpha ramps down towards
// the mask's top and bottom; on screen a picture reaching past such a mask fades out before its edge instead
// of ending in a straight cut, and draws nothing beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/SoftEdge.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// An upright quad from y0 to y1 (screen pixels), opaque white, as two triangles.
struct Quad {
    std::vector<Vertex> verts;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    Quad(float y0, float y1) {
        const Color32 white{255, 255, 255, 255};
        verts = {{{0, y0}, white, {0, 0}},
                 {{0, y1}, white, {0, 1}},
                 {{10, y1}, white, {1, 1}},
                 {{10, y0}, white, {1, 0}}};
    }
};

TEST(SoftEdge, MeshesAreCutWhereTheFadeStartsAndEndAtNothingOnTheEdge) {
    const VerticalFade fade{100, 300, 20};  // fades over 100..120 and 280..300
    struct Case {
        const char* what;
        float y0, y1;
        bool changed;
        float minY, maxY;  // what is left of it
    };
    const Case cases[] = {
        {"clear of both ends: drawn as it is", 130, 270, false, 130, 270},
        {"across the top edge: cut at the edge", 50, 200, true, 100, 200},
        {"across both edges", 0, 400, true, 100, 300},
        {"wholly past the edge: nothing", 0, 90, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quad q(c.y0, c.y1);
        std::vector<Vertex> out;
        std::vector<int> idx;
        ASSERT_EQ(FadeMesh(q.verts.data(), 4, q.indices.data(), 6, fade, out, idx), c.changed);
        if (!c.changed) continue;
        if (c.maxY == 0) {
            EXPECT_TRUE(idx.empty());
            continue;
        }
        ASSERT_FALSE(idx.empty());
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex& v : out) {
            lo = std::min(lo, v.pos.y), hi = std::max(hi, v.pos.y);
            // Every corner carries the fade of its height, and the texture follows the cut.
            EXPECT_NEAR(v.color.a, 255 * fade.At(v.pos.y), 0.5f) << v.pos.y;
            EXPECT_NEAR(v.uv.y, (v.pos.y - c.y0) / (c.y1 - c.y0), 1e-4f);
        }
        EXPECT_FLOAT_EQ(lo, c.minY);
        EXPECT_FLOAT_EQ(hi, c.maxY);
        // The pieces are cut at the fade's lines, so each triangle lies within one stretch of it.
        for (size_t k = 0; k < idx.size(); k += 3) {
            float tlo = 1e9f, thi = -1e9f;
            for (int j = 0; j < 3; ++j) {
                tlo = std::min(tlo, out[idx[k + j]].pos.y);
                thi = std::max(thi, out[idx[k + j]].pos.y);
            }
            const bool inOneStretch = thi <= 120 || (tlo >= 120 && thi <= 280) || tlo >= 280;
            EXPECT_TRUE(inOneStretch) << tlo << ".." << thi;
        }
    }
    // A band narrower than its two ramps peaks in the middle.
    const VerticalFade narrow{0, 20, 20};
    EXPECT_FLOAT_EQ(narrow.At(10), 0.5f);
    EXPECT_FLOAT_EQ(narrow.At(0), 0.0f);
}

TEST(SoftEdge, APictureReachingPastASoftMaskFadesOutBeforeItsEdge) {
    HeadlessHost host;
    host.world().SetBackgroundColor(Color(1, 1, 1, 1));
    Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
    canvas->AddComponent<Canvas>();
    // The mask spans world y 400..880 (pixels 400..880 from the top on a 1280-pixel window), the black
    // picture twice as tall.
    Node* mask = canvas->CreateChild("Mask");
    mask->rect().SetSizeDelta({300, 480});
    auto* rect = mask->AddComponent<RectMask>();
    Node* picture = mask->CreateChild("Picture");
    picture->rect().SetSizeDelta({300, 960});
    picture->AddComponent<Image>()->SetColor(Color(0, 0, 0, 1));
    auto column = [&host] {
        host.renderer()->Invalidate();
        host.Frame();
        std::vector<int> darkness;  // 255 black .. 0 background, from pixel row 390 to 420
        for (int y = 390; y < 420; ++y) darkness.push_back(255 - host.Pixel(360, y).r);
        return darkness;
    };
    const std::vector<int> hard = column();
    rect->softEdge = 16;
    const std::vector<int> soft = column();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(hard[i], 0) << "nothing beyond the edge, hard";
        EXPECT_EQ(soft[i], 0) << "nothing beyond the edge, soft";
    }
    EXPECT_EQ(hard[10], 255) << "a hard mask cuts straight";
    EXPECT_LT(soft[10], 32) << "the soft one starts near nothing";
    for (int i = 11; i < 26; ++i) EXPECT_GE(soft[i], soft[i - 1]) << "and darkens steadily inwards";
    EXPECT_EQ(soft[27], 255) << "clear of the ramp the picture is whole";
}

}  // namespace
