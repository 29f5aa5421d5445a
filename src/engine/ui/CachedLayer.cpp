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

double CachedLayer::PendingPixels(float scale) const {
    if (!_queuedAhead || _madeAhead || !node()) return 0;
    const Rect r = node()->LocalRect();
    return std::fabs(static_cast<double>(r.w) * r.h) * scale * scale;
}

void CachedLayer::Draw(DrawContext& ctx) {
    _covers = false;
    Node* n = node();
    if (!n || !ctx.renderer) return;
    const Rect r = n->LocalRect();
    const int w = LayerPixels(r.w, ctx.scale), h = LayerPixels(r.h, ctx.scale);
    if (w <= 0 || h <= 0) return;
    if (ctx.prepareOnly && !_queuedAhead && ctx.world) {
        // Made ahead once the pictures and texts under it are, which the queue visits next.
        _queuedAhead = true;
        ctx.world->PrepareAheadAgain(n);
        return;
    }
    // The layer's pixels from the node's own units: its rect fills the texture, rows from the top, however
    // the node is turned or scaled now.
    const Matrix& world = n->WorldMatrix();
    if (std::fabs(world.Determinant()) < 1e-9f) return;
    const float sx = static_cast<float>(w) / r.w, sy = static_cast<float>(h) / r.h;
    const Matrix toLayer = Matrix{sx, 0, 0, -sy, -r.x * sx, (r.y + r.h) * sy} * world.Inverse();
    const std::string key = Key();
    if (_drawnWith == ctx.renderer && !_drawnKey.empty() && _drawnKey != key)
        ctx.renderer->ForgetLayerTexture(_drawnKey);
    _drawnWith = ctx.renderer;
    _drawnKey = key;
    const TextureInfo tex = ctx.renderer->LayerTexture(key, w, h, [&](Renderer& target) {
        DrawContext sub;
        sub.renderer = &target;
        sub.world = ctx.world;
        sub.toScreen = toLayer;
        sub.scale = ctx.scale;
        sub.composing = true;
        DrawChildrenOf(n, sub);
    });
    if (ctx.prepareOnly) _madeAhead = true;
    if (tex.id == 0) return;
    _covers = true;
    if (ctx.prepareOnly) return;
    _mesh.Clear();
    _mesh.AddQuad(r, ToColor32(color()));
    DrawMeshNow(ctx, _mesh, tex.id);
}

}  // namespace engine
