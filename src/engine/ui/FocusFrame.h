// FocusFrame: the keyboard focus mark, a ring along the edges of its node's rectangle with rounded corners,
// so it follows the outline of a rounded button or a round icon. It takes no touches, so a frame drawn over
// a button never changes what a pointer hits.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class FocusFrame : public ComponentOf<FocusFrame, Graphic> {
  public:
    float lineWidth = 4.0f;     // layout units
    float cornerRadius = 0.0f;  // of the ring's outer edge, layout units; at most half the shorter side
    FocusFrame() { SetRaycastTarget(false); }
    void PopulateMesh(Mesh& mesh, const Rect& rect) override;
};

}  // namespace engine
