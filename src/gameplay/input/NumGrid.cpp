// Grid lines that follow the rows.
#include "gameplay/input/NumGrid.h"

#include <cmath>

#include "engine/scene/Node.h"

void NumGrid::Start() {
    LateUpdate();
}

void NumGrid::LateUpdate() {
    const float y = ContectRect ? ContectRect->rect().anchoredPosition().y : 0.0f;
    _offsety = std::fmod(y, CELL);
    if (_offsety < 0) _offsety += CELL;
}

void NumGrid::PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) {
    mesh.Clear();
    const engine::Color32 c = engine::ToColor32(color());
    const float half = LineWidth * 0.5f;
    // Row lines, counted from the top edge and moved up with the content.
    for (float y = rect.y + rect.h + _offsety - CELL; y > rect.y; y -= CELL)
        if (y < rect.y + rect.h) mesh.AddQuad({rect.x, y - half, rect.w, LineWidth}, c);
    const float step = rect.w / static_cast<float>(Columns);
    for (int i = 1; i < Columns; ++i) mesh.AddQuad({rect.x + step * i - half, rect.y, LineWidth, rect.h}, c);
}
