// Grid lines in bands of one row, over the part of the view the content shows.
#include "gameplay/input/NumGrid.h"

#include <cmath>

#include "engine/scene/Node.h"

bool NumGrid::BandsInSight(const engine::Rect& rect, int& first, int& last, float& bottom, float& top) {
    engine::Node* view = View ? View : (node()->parent() ? node()->parent()->parent() : nullptr);
    if (!view) return false;
    engine::Vec2 corners[4];
    view->GetWorldCorners(corners);
    bottom = node()->WorldToLocal(corners[0]).y;
    top = node()->WorldToLocal(corners[1]).y;
    if (!(top > bottom)) return false;
    const float origin = rect.y + rect.h;  // the first row's top
    first = static_cast<int>(std::floor((origin - top) / CELL)) + 1;
    last = static_cast<int>(std::ceil((origin - bottom) / CELL));
    return first <= last;
}

void NumGrid::AddBand(engine::Mesh& mesh, const engine::Rect& rect, int k, float bottom, float top,
                      bool always) const {
    const engine::Color32 c = engine::ToColor32(color());
    const float half = LineWidth * 0.5f;
    const float origin = rect.y + rect.h;
    const float lower = origin - CELL * static_cast<float>(k), upper = lower + CELL;
    // The row line under the band, where it lies inside the view (not on its edges).
    if (always || (lower > bottom && lower < top)) mesh.AddQuad({rect.x, lower - half, rect.w, LineWidth}, c);
    const float step = rect.w / static_cast<float>(Columns);
    for (int i = 1; i < Columns; ++i)
        mesh.AddQuad({rect.x + step * i - half, lower, LineWidth, upper - lower}, c);
}

void NumGrid::PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) {
    mesh.Clear();
    int first = 0, last = -1;
    float bottom = 0, top = 0;
    if (!BandsInSight(rect, first, last, bottom, top)) return;
    for (int k = first; k <= last; ++k) AddBand(mesh, rect, k, bottom, top);
}

void NumGrid::Draw(engine::DrawContext& ctx) {
    const engine::Rect rect = node()->LocalRect();
    int first = 0, last = -1;
    float bottom = 0, top = 0;
    if (!BandsInSight(rect, first, last, bottom, top)) return;
    // Whole pages, the same whatever part of them is in sight: the view's clip cuts them. Pages rather than
    // single bands also keep the lines from outnumbering the cells among what a scrolled frame is matched by.
    auto pageOf = [](int k) {
        return static_cast<int>(std::floor((k - 1) / static_cast<float>(kBandsPerPage)));
    };
    for (int p = pageOf(first); p <= pageOf(last); ++p) {
        _mesh.Clear();
        for (int k = p * kBandsPerPage + 1; k <= (p + 1) * kBandsPerPage; ++k)
            AddBand(_mesh, rect, k, bottom, top, true);
        DrawMeshNow(ctx, _mesh, 0);
    }
}
