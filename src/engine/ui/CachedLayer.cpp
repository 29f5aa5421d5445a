// The layer of a subtree drawn once into a texture.
#include "engine/ui/CachedLayer.h"

#include <atomic>
#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

int LayerPixels(float units, float scale) {
    const double d = std::fabs(static_cast<double>(units) * scale);
    return d <= 4096 ? static_cast<int>(std::lround(d)) : 0;  // NaN too
}
}  // namespace

CachedLayer::CachedLayer() : _serial(NextSerial()) {
    SetRaycastTarget(false);
}

CachedLayer::CachedLayer(const CachedLayer& other)
    : ComponentOf<CachedLayer, Graphic>(other), _serial(NextSerial()), _content(other._content) {}

std::string CachedLayer::Key() const {
    return "layer" + std::to_string(_serial) + "|" + _content;
}

void CachedLayer::Hold() {
    if (_covers) _held = _shownKey;
}

void CachedLayer::Draw(DrawContext& ctx) {
    _covers = false;
    Node* n = node();
    if (!n || !ctx.renderer) return;
    const Rect r = n->LocalRect();
    const int w = LayerPixels(r.w, ctx.scale), h = LayerPixels(r.h, ctx.scale);
    if (w <= 0 || h <= 0) return;
    // The layer's pixels from the node's own units: its rect fills the texture, rows from the top, however
    // the node is turned or scaled now.
    const Matrix& world = n->WorldMatrix();
    if (std::fabs(world.Determinant()) < 1e-9f) return;
    const float sx = static_cast<float>(w) / r.w, sy = static_cast<float>(h) / r.h;
    const Matrix toLayer = Matrix{sx, 0, 0, -sy, -r.x * sx, (r.y + r.h) * sy} * world.Inverse();
    auto compose = [&](Renderer& target) {
        DrawContext sub;
        sub.renderer = &target;
        sub.world = ctx.world;
        sub.toScreen = toLayer;
        sub.scale = ctx.scale;
        sub.composing = true;
        DrawChildrenOf(n, sub);
    };
    const std::string key = Key();
    auto queueAhead = [&] {
        if (_making || !ctx.world) return;
        _making = true;
        _aheadKey = key;
        ctx.world->PrepareAheadAgain(n);
    };
    if (ctx.prepareOnly) {
        // A tree made ahead reaches the layer before what lies under it: the layer is made after that.
        if (!_making) return queueAhead();
        _making = false;
        if (!ctx.renderer->PrepareLayerTexture(key, w, h, compose, ctx.prepareBudgetMs)) queueAhead();
        return;
    }
    auto show = [&](const TextureInfo& tex) {
        _covers = true;
        _mesh.Clear();
        _mesh.AddQuad(r, ToColor32(color()));
        DrawMeshNow(ctx, _mesh, tex.id);
    };
    if (!_held.empty()) {
        // Kept from before, never drawn again from the subtree, which shows what comes next.
        if (const TextureInfo tex = ctx.renderer->LayerTexture(_held, w, h, {}); tex.id != 0) {
            if (key != _held && key != _aheadKey) queueAhead();
            return show(tex);
        }
        _held.clear();
    }
    if (_shownWith == ctx.renderer && !_shownKey.empty() && _shownKey != key)
        ctx.renderer->ForgetLayerTexture(_shownKey);
    _shownWith = ctx.renderer;
    _shownKey = key;
    const TextureInfo tex = ctx.renderer->LayerTexture(key, w, h, compose);
    if (tex.id != 0) show(tex);
}

}  // namespace engine
