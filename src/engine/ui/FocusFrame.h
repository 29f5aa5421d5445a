// FocusFrame: the keyboard focus mark, a thin frame along the edges of its node's rectangle. It takes no
// touches, so a frame drawn over a button never changes what a pointer hits.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class FocusFrame : public ComponentOf<FocusFrame, Graphic> {
  public:
    float lineWidth = 4.0f;  // layout units
    FocusFrame() { SetRaycastTarget(false); }
    void PopulateMesh(Mesh& mesh, const Rect& rect) override;
};

}  // namespace engine
