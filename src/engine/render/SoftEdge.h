// Drawing that fades out towards the top and bottom edges of a soft-edged mask instead of stopping in a hard
// line: the mesh's triangles are cut where the fade begins and where it ends, so that the alpha, which a
// triangle interpolates linearly between its corners, ramps down exactly with the distance to the edge.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A band of the screen (pixels, top above bottom) whose last `depth` pixels at each end fade to nothing.
struct VerticalFade {
    float top = 0, bottom = 0, depth = 0;
    bool active() const { return depth > 0; }
    // 1 inside the band clear of its ends, falling linearly to 0 at each edge, 0 beyond.
    float At(float y) const;
};

// The mesh faded by the band into outVerts/outIndices; false (and nothing written) when every vertex lies
// clear of the fading ends, so the mesh is drawn as it is.
bool FadeMesh(const Vertex* verts, int vertexCount, const int* indices, int indexCount,
              const VerticalFade& fade, std::vector<Vertex>& outVerts, std::vector<int>& outIndices);

}  // namespace engine
