// Scene traversal for drawing.
#include "engine/render/SceneRenderer.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {
// What a node changes in the context for its subtree, put back when the subtree is drawn.
struct SnapState {
    bool snapped;
    Vec2 offset;
    Matrix local;
    Node* pending;
};

// A scroll view's content lands on whole pixels: its offset is rounded, and everything under it is placed
// from there by its layout alone, so the scroll position moves it by whole pixels and nothing else.
void EnterNode(Node* n, DrawContext& ctx) {
    if (n == ctx.pendingContent) {
        ctx.pendingContent = nullptr;
        Matrix m = ctx.pixelSnapped ? ctx.snapLocal * n->LocalMatrix() : ctx.toScreen * n->WorldMatrix();
        const Vec2 whole{std::round(m.tx), std::round(m.ty)};
        ctx.snapOffset = ctx.pixelSnapped ? ctx.snapOffset + whole : whole;
        m.tx = m.ty = 0;
        ctx.snapLocal = m;
        ctx.pixelSnapped = true;
    } else if (ctx.pixelSnapped) {
        ctx.snapLocal = ctx.snapLocal * n->LocalMatrix();
    }
    if (auto* s = n->GetComponentWithRole<ScrollRect>(kRoleScrollRect); s && s->enabled() && s->content)
        ctx.pendingContent = s->content;
}

void DrawNode(Node* n, DrawContext& ctx, bool isLayerRoot) {
    if (!n->activeInHierarchy()) return;
    if (!isLayerRoot && StartsOwnLayer(n)) return;
    const SnapState savedSnap{ctx.pixelSnapped, ctx.snapOffset, ctx.snapLocal, ctx.pendingContent};
    if (ctx.pixelSnapped || ctx.pendingContent || n->HasRole(kRoleScrollRect)) EnterNode(n, ctx);
    auto restoreSnap = [&] {
        ctx.pixelSnapped = savedSnap.snapped;
        ctx.snapOffset = savedSnap.offset;
        ctx.snapLocal = savedSnap.local;
        ctx.pendingContent = savedSnap.pending;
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
        Rect sr = Rect::FromMinMax({std::fmin(a.x, b.x), std::fmin(a.y, b.y)},
                                   {std::fmax(a.x, b.x), std::fmax(a.y, b.y)});
        if (sr.w <= 0 || sr.h <= 0) {
            ctx.alpha = savedAlpha;
            restoreSnap();
            return;
        }
        ctx.renderer->PushClip(sr);
        clipped = true;
    }
    if (n->HasRole(kRoleGraphic))
        for (auto& c : n->components())
            if (c->roles() & kRoleGraphic)
                if (auto* gr = static_cast<Graphic*>(c.get()); gr->IsActiveAndEnabled()) gr->Draw(ctx);
    for (auto& ch : n->children()) DrawNode(ch.get(), ctx, false);
    if (clipped) ctx.renderer->PopClip();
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

bool PrepareAheadStep(World& world, Renderer& renderer, double budgetMs) {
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
    while (Node* n = world.NextToPrepare()) {
        // Parts switched off now are prepared too: screens switch their parts on as they show.
        for (auto& c : n->components())
            if (c->roles() & kRoleGraphic)
                if (auto* gr = static_cast<Graphic*>(c.get()); gr->enabled() && !gr->IsDestroyed())
                    gr->Draw(ctx);
        if (spent() >= budgetMs) break;
    }
    return world.HasPrepareAhead();
}

}  // namespace engine
