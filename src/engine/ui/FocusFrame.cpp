// The focus mark's mesh: four bars inside the rectangle's edges.
#include "engine/ui/FocusFrame.h"

#include <algorithm>

namespace engine {

void FocusFrame::PopulateMesh(Mesh& mesh, const Rect& r) {
    mesh.Clear();
    const Color32 c = ToColor32(color());
    const float w = std::min({lineWidth, r.w * 0.5f, r.h * 0.5f});
    if (w <= 0) return;
    mesh.AddQuad({r.x, r.y + r.h - w, r.w, w}, c);              // top
    mesh.AddQuad({r.x, r.y, r.w, w}, c);                        // bottom
    mesh.AddQuad({r.x, r.y + w, w, r.h - 2 * w}, c);            // left
    mesh.AddQuad({r.x + r.w - w, r.y + w, w, r.h - 2 * w}, c);  // right
}

}  // namespace engine
