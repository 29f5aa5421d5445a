// Scene traversal for drawing.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMeasure.h"
#include "engine/scene/World.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// What a node changes in the context for its subtree, put back when the subtree is drawn.
struct SnapState {
    bool snapped;
    Vec2 offset;
    Matrix local;
    Node* pending;
    Node* pendingViewport;
};

// A scroll view's content lands on whole pixels: its offset is rounded, and everything under it is placed
// from there by its layout alone, so the scroll position moves it by whole pixels and nothing else.
void EnterNode(Node* n, DrawContext& ctx) {
    if (n == ctx.pendingContent) {
        ctx.pendingContent = nullptr;
        Matrix m = ctx.pixelSnapped ? ctx.snapLocal * n->LocalMatrix() : ctx.toScreen * n->WorldMatrix();
        const Vec2 whole{std::round(m.tx), std::round(m.ty)};
        ctx.snapOffset = ctx.pixelSnapped ? ctx.snapOffset + whole : whole;
        if (ctx.viewportClipOpen) ctx.renderer->ScrollContentAt(ctx.snapOffset.y);
        ctx.viewportClipOpen = false;
        m.tx = m.ty = 0;
        ctx.snapLocal = m;
        ctx.pixelSnapped = true;
    } else if (ctx.pixelSnapped) {
        ctx.snapLocal = ctx.snapLocal * n->LocalMatrix();
    }
    if (auto* s = n->GetComponentWithRole<ScrollRect>(kRoleScrollRect); s && s->enabled() && s->content) {
        ctx.pendingContent = s->content;
        ctx.pendingViewport = s->viewport ? s->viewport : n;
    }
}

void DrawNode(Node* n, DrawContext& ctx, bool isLayerRoot) {
    if (!(ctx.composing ? n->activeSelf() : n->activeInHierarchy())) return;
    if (!isLayerRoot && StartsOwnLayer(n)) return;
    const SnapState savedSnap{ctx.pixelSnapped, ctx.snapOffset, ctx.snapLocal, ctx.pendingContent,
                              ctx.pendingViewport};
    if (ctx.pixelSnapped || ctx.pendingContent || n->HasRole(kRoleScrollRect)) EnterNode(n, ctx);
    auto restoreSnap = [&] {
        ctx.pixelSnapped = savedSnap.snapped;
        ctx.snapOffset = savedSnap.offset;
        ctx.snapLocal = savedSnap.local;
        ctx.pendingContent = savedSnap.pending;
        ctx.pendingViewport = savedSnap.pendingViewport;
    };
    float savedAlpha = ctx.alpha;
    if (auto* g = n->GetComponentWithRole<CanvasGroup>(kRoleCanvasGroup); g && g->enabled())
        ctx.alpha = g->ignoreParentGroups ? g->alpha() : ctx.alpha * g->alpha();
    if (ctx.alpha <= 0.0f) {
        ctx.alpha = savedAlpha;
        restoreSnap();
        return;
    }
    bool clipped = false;
    const VerticalFade savedFade = ctx.fade;
    const bool savedViewportClip = ctx.viewportClipOpen;
    if (auto* m = n->GetComponentWithRole<RectMask>(kRoleRectMask); m && m->enabled()) {
        Vec2 a, b;
        if (ctx.pixelSnapped) {
            const Rect lr = n->LocalRect();
            a = ctx.ToPixels(ctx.snapLocal, lr.Min());
            b = ctx.ToPixels(ctx.snapLocal, lr.Max());
        } else {
            const Rect wr = n->WorldRect();
            a = ctx.toScreen.Apply(wr.Min());
            b = ctx.toScreen.Apply(wr.Max());
        }
        Vec2 lo{std::fmin(a.x, b.x), std::fmin(a.y, b.y)}, hi{std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
        const Node* scrollViewport = ctx.pendingViewport;
        if (n == ctx.pendingViewport) {
            // A scroll view's clip keeps to the whole pixels it covers, so a backdrop of the viewport's own
            // covers it to its edges and a scroll can move the pixels inside.
            ctx.pendingViewport = nullptr;
            lo = {std::ceil(lo.x), std::ceil(lo.y)};
            hi = {std::floor(hi.x), std::floor(hi.y)};
        }
        Rect sr = Rect::FromMinMax(lo, hi);
        if (sr.w <= 0 || sr.h <= 0) {
            ctx.alpha = savedAlpha;
            restoreSnap();
            return;
        }
        ctx.renderer->PushClip(sr);
        clipped = true;
        ctx.viewportClipOpen = n == scrollViewport;
        if (m->softEdge > 0) ctx.fade = {sr.y, sr.y + sr.h, m->softEdge * ctx.scale};
    }
    if (n->HasRole(kRoleGraphic))
        for (auto& c : n->components())
            if (c->roles() & kRoleGraphic)
                if (auto* gr = static_cast<Graphic*>(c.get());
                    ctx.composing ? gr->enabled() && !gr->IsDestroyed() : gr->IsActiveAndEnabled())
                    gr->Draw(ctx);
    // A layer drawn from its texture holds what lies under it.
    const auto* layer = n->GetComponentWithRole<CachedLayer>(kRoleCachedLayer);
    if (!(layer && layer->CoversChildren()))
        for (auto& ch : n->children()) DrawNode(ch.get(), ctx, false);
    if (clipped) ctx.renderer->PopClip();
    ctx.fade = savedFade;
    ctx.viewportClipOpen = savedViewportClip;
    ctx.alpha = savedAlpha;
    restoreSnap();
}

float InheritedAlpha(Node* n) {
    float a = 1.0f;
    for (; n; n = n->parent())
        if (auto* g = n->GetComponentWithRole<CanvasGroup>(kRoleCanvasGroup); g && g->enabled()) {
            a *= g->alpha();
            if (g->ignoreParentGroups) break;
        }
    return a;
}
}  // namespace

void DrawChildrenOf(Node* n, DrawContext& ctx) {
    for (auto& ch : n->children()) DrawNode(ch.get(), ctx, false);
}

void RenderWorld(World& world, Renderer& renderer) {
    DrawContext ctx;
    ctx.renderer = &renderer;
    ctx.world = &world;
    ctx.scale = world.scale();
    ctx.toScreen = Matrix{world.scale(),
                          0,
                          0,
                          -world.scale(),
                          world.screenOffsetX(),
                          static_cast<float>(world.screenPixelHeight())};
    // Beside a pillarboxed layout nothing is drawn: off-screen parts of the layout stay in the dark.
    const bool banded = world.screenOffsetX() > 0;
    if (banded) {
        Vec2 units = world.screenUnits();
        renderer.PushClip({world.screenOffsetX(), 0, units.x * world.scale(),
                           static_cast<float>(world.screenPixelHeight())});
    }
    std::vector<CanvasLayer> layers;
    CollectCanvasLayers(world, layers);
    for (auto& layer : layers) {
        ctx.alpha = layer.root->parent() ? InheritedAlpha(layer.root->parent()) : 1.0f;
        DrawNode(layer.root, ctx, true);
    }
    if (banded) renderer.PopClip();
}

namespace {
// The pace textures are made at, in milliseconds per thousand pixels, learnt from the nodes made ahead: it
// covers drawing the picture or text, converting and uploading it and the new memory it takes. A text in a
// font size not used before also loads the font for that size, which takes about g_prepareFontLoadMs.
double g_prepareMsPerKilopixel = 0.006;
double g_prepareFontLoadMs = 2.0;

struct PrepareCost {
    double pixels = 0;  // of the textures a node's pictures and texts are drawn into, about
    int fontLoads = 0;  // texts in a font size not used yet
    double Ms() const { return pixels / 1000.0 * g_prepareMsPerKilopixel + fontLoads * g_prepareFontLoadMs; }
};

// Each picture or text counts with its rect at the screen's scale (plain colour fills make no texture).
PrepareCost CostOf(Node* n, float scale) {
    PrepareCost cost;
    for (auto& c : n->components()) {
        if (!(c->roles() & kRoleGraphic) || !c->enabled() || c->IsDestroyed()) continue;
        bool makesTexture = false;
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            makesTexture = !image->sprite().empty() || image->picture();
        } else if (auto* text = dynamic_cast<Text*>(c.get()); text && !text->text().empty()) {
            makesTexture = true;
            const TextRequest rq = text->MakeRequest(text->fontSize(), scale, -1);
            if (!TextMeasure::FontSizeUsed(rq.font, rq.pixelSize)) ++cost.fontLoads;
        }
        if (!makesTexture) continue;
        const Rect r = n->LocalRect();
        cost.pixels += std::fabs(static_cast<double>(r.w) * r.h) * scale * scale;
    }
    return cost;
}
}  // namespace

double PrepareAheadEstimateMs(Node* node, float scale) {
    return node ? CostOf(node, scale).Ms() : 0.0;
}

bool PrepareAheadStep(World& world, Renderer& renderer, double budgetMs, bool firstAnyway) {
    DrawContext ctx;
    ctx.renderer = &renderer;
    ctx.world = &world;
    ctx.scale = world.scale();
    ctx.prepareOnly = true;
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::string sprite;
    Vec2 size;
    while (world.NextSpriteToPrepare(sprite, size)) {
        std::string path = Assets::ResolveSprite(sprite);
        if (!path.empty()) Image::SpriteTextureAt(renderer, path, size, ctx.scale);
        if (spent() >= budgetMs) return true;
    }
    // Screens prepared ahead are dialogs and screens still to come: the memory their first frame needs is
    // made ready first.
    if (world.PeekToPrepare()) renderer.PrepareFrameBuffers();
    bool first = firstAnyway;
    while (Node* next = world.PeekToPrepare()) {
        const PrepareCost cost = CostOf(next, ctx.scale);
        const double expected = cost.Ms();
        const double left = budgetMs - spent();
        // Too large for what is left: a later frame makes it, first thing.
        if (!first && expected > left) break;
        first = false;
        const double before = spent();
        Node* n = world.NextToPrepare();
        ctx.prepareBudgetMs = std::max(budgetMs - before, 0.5);
        // Parts switched off now are prepared too: screens switch their parts on as they show.
        for (auto& c : n->components())
            if (c->roles() & kRoleGraphic)
                if (auto* gr = static_cast<Graphic*>(c.get()); gr->enabled() && !gr->IsDestroyed())
                    gr->Draw(ctx);
        const double took = spent() - before;
        // Only nodes that made something large say much about the pace (small ones are mostly found made).
        if (cost.fontLoads > 0)
            g_prepareFontLoadMs = 0.75 * g_prepareFontLoadMs + 0.25 * (took / cost.fontLoads);
        else if (cost.pixels >= 20000 && took > 0.05)
            g_prepareMsPerKilopixel = 0.75 * g_prepareMsPerKilopixel + 0.25 * (took / (cost.pixels / 1000.0));
        if (spent() >= budgetMs) break;
    }
    return world.HasPrepareAhead();
}

}  // namespace engine
