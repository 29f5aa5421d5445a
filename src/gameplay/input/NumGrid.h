// The grid lines behind the endless boards' rows: a line between every two rows and columns (60 units
// apart), drawn as a mesh and shifted with the scrolling content so the lines move with the rows.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {
class Node;
}

class NumGrid : public engine::ComponentOf<NumGrid, engine::Graphic> {
  public:
    static constexpr float CELL = 60.0f;

    engine::Node* ContectRect = nullptr;  // the scrolling content
    float LineWidth = 2.0f;
    int Columns = 9;

    NumGrid() = default;
    NumGrid(const NumGrid& o)
        : ComponentOf(o), ContectRect(o.ContectRect), LineWidth(o.LineWidth), Columns(o.Columns) {}
    void RemapReferences(const engine::NodeMap& map) override { Remap(ContectRect, map); }

    void Start() override;
    void LateUpdate() override;
    void PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) override;
    float OffsetY() const { return _offsety; }

  private:
    float _offsety = 0.0f;
};
