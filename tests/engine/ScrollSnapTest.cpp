// A scroll view's content is drawn on whole device pixels: wherever the scroll stands and whatever the
// window's scale, the content's corner lands on a whole pixel, a part inside it keeps its fraction of a pixel
// from frame to frame, and nothing moves by more than half a pixel from its exact place. The scroll position
// itself keeps its precision.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Keeps the first vertex of every mesh drawn, in drawing order.
class RecordingRenderer : public Renderer {
  public:
    std::vector<Vec2> firstVertex;
    int OutputWidth() const override { return 0; }
    int OutputHeight() const override { return 0; }
    void BeginFrame(Color) override { firstVertex.clear(); }
    void EndFrame() override {}
    TextureInfo SpriteTexture(const std::string&, int, int) override { return {}; }
    TextureInfo TextTexture(const TextRequest&) override { return {}; }
    void DrawMesh(const Vertex* v, int n, const int*, int, int) override {
        if (n > 0) firstVertex.push_back(v[0].pos);
    }
    void PushClip(Rect) override {}
    void PopClip() override {}
    int CachedTextureCount() const override { return 0; }
};

// A list view with a backdrop; its content holds a part at the content's top-left corner and one at an
// offset of fractions of a unit. Drawing order: backdrop, corner part, inner part.
struct ListScene {
    HeadlessHost host;
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    explicit ListScene(int w, int h) : host(HeadlessConfig{w, h, false, true}) {
        host.world().SetScreenSize(w, h);
        Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        view = canvas->CreateChild("View");
        view->rect().SetAnchors({0, 0}, {0, 0});
        view->rect().SetAnchoredPosition({360.3f, 600.7f});
        view->rect().SetSizeDelta({500.5f, 700.25f});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        content = view->CreateChild("Content");
        content->rect().SetAnchors({0, 1}, {1, 1});
        content->rect().SetPivot({0, 1});
        content->rect().SetSizeDelta({0, 5000});
        scroll->content = content;
        Node* corner = content->CreateChild("Corner");
        corner->rect().SetAnchors({0, 1}, {0, 1});
        corner->rect().SetPivot({0, 1});
        corner->rect().SetSizeDelta({40, 0});  // its drawn first vertex is the corner itself
        corner->AddComponent<Image>();
        Node* inner = content->CreateChild("Inner");
        inner->rect().SetAnchors({0, 1}, {0, 1});
        inner->rect().SetPivot({0, 1});
        inner->rect().SetAnchoredPosition({17.37f, -933.61f});
        inner->rect().SetSizeDelta({55.5f, 41.3f});
        inner->AddComponent<Image>();
    }
    // The drawn first vertices of the corner and the inner part (their top-left corners, pixels).
    std::pair<Vec2, Vec2> Draw(RecordingRenderer& r) {
        r.BeginFrame({});
        RenderWorld(host.world(), r);
        EXPECT_EQ(r.firstVertex.size(), 3u);
        if (r.firstVertex.size() != 3u) return {};
        return {r.firstVertex[1], r.firstVertex[2]};
    }
    // Where the inner part's drawn first vertex (its bottom-left corner) lies exactly, unsnapped.
    Vec2 ExactInner() {
        Node* inner = content->children()[1].get();
        const Rect lr = inner->LocalRect();
        return host.world().WorldToScreen(inner->LocalToWorld({lr.x, lr.y}));
    }
};

bool Whole(float v) {
    return v == std::floor(v);
}

TEST(ScrollSnap, ContentLandsOnWholePixelsAtEveryScaleAndPosition) {
    // Portrait at the layout's size, smaller and larger, a tall phone, a square and a landscape window
    // (scaled by height, with bands beside the layout).
    const struct {
        int w, h;
    } windows[] = {{720, 1280}, {540, 960}, {900, 1600}, {720, 1440}, {900, 900}, {1280, 720}, {1001, 1777}};
    const float positions[] = {0.0f, 0.004f, 0.1234f, 0.5f, 0.61803f, 0.9961f, 1.0f};
    for (const auto& win : windows) {
        ListScene s(win.w, win.h);
        RecordingRenderer r;
        Vec2 innerFraction;
        bool first = true;
        for (float p : positions) {
            s.scroll->SetVerticalNormalizedPosition(p);
            const auto [corner, inner] = s.Draw(r);
            const Vec2 exact = s.ExactInner();
            SCOPED_TRACE(testing::Message() << win.w << "x" << win.h << " at " << p);
            EXPECT_TRUE(Whole(corner.x) && Whole(corner.y)) << "corner at " << corner.x << "," << corner.y;
            const Vec2 fraction{inner.x - std::floor(inner.x), inner.y - std::floor(inner.y)};
            if (first) innerFraction = fraction;
            first = false;
            EXPECT_EQ(fraction.x, innerFraction.x);
            EXPECT_EQ(fraction.y, innerFraction.y);
            EXPECT_LE(std::fabs(inner.x - exact.x), 0.51f);
            EXPECT_LE(std::fabs(inner.y - exact.y), 0.51f);
        }
    }
}

TEST(ScrollSnap, TheScrollPositionKeepsItsPrecision) {
    ListScene s(900, 900);
    RecordingRenderer r;
    for (float p : {0.004f, 0.3337f, 0.77771f}) {
        s.scroll->SetVerticalNormalizedPosition(p);
        s.Draw(r);
        EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), p, 1e-5f);
        // The content's offset is not rounded, only its drawing is.
        const float y = s.content->rect().anchoredPosition().y;
        const float hidden = 5000 - 700.25f;
        EXPECT_NEAR(y, (1 - p) * hidden, 0.01f);
    }
    // Clamped at both ends as before.
    s.scroll->SetVerticalNormalizedPosition(1);
    s.content->rect().SetAnchoredPosition({0, -333.3f});
    s.host.Run(1);
    EXPECT_NEAR(s.content->rect().anchoredPosition().y, 0.0f, 0.01f);
    s.content->rect().SetAnchoredPosition({0, 99999.5f});
    s.host.Run(1);
    EXPECT_NEAR(s.content->rect().anchoredPosition().y, 5000 - 700.25f, 0.01f);
}

}  // namespace
