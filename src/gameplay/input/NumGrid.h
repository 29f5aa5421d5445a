// The grid lines behind the endless boards' rows: a line between every two rows and columns (60 units
// apart). The grid lies in the scrolling content, behind the cells, so the lines move with the rows; it
// draws the lines over the whole view, also below the last row. It is drawn in pages of a few rows' bands,
// each a mesh of its own that stays the same while the rows scroll, so a scrolled frame moves the lines'
// pixels with the rows' (a page is shorter than the space above the board, so it never reaches past the
// window's top while in sight).
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {
class Node;
}

class NumGrid : public engine::ComponentOf<NumGrid, engine::Graphic> {
  public:
    static constexpr float CELL = 60.0f;
    static constexpr int kBandsPerPage = 3;

    engine::Node* View = nullptr;  // the viewport the content scrolls in (null: the content's parent)
    float LineWidth = 2.0f;
    int Columns = 9;

    NumGrid() = default;
    NumGrid(const NumGrid& o) : ComponentOf(o), View(o.View), LineWidth(o.LineWidth), Columns(o.Columns) {}
    void RemapReferences(const engine::NodeMap& map) override { Remap(View, map); }

    // Every line in sight as one mesh, in the grid's own units (its top edge is the first row's top).
    void PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) override;
    void Draw(engine::DrawContext& ctx) override;

  private:
    // The rows' bands that reach into the view (band k lies between k - 1 and k rows below the top), and the
    // view's bottom and top in the grid's units. False when nothing is in sight.
    bool BandsInSight(const engine::Rect& rect, int& first, int& last, float& bottom, float& top);
    // Band k's column pieces and the row line under it; the line only where it lies inside the view (not
    // on its edges) unless always.
    void AddBand(engine::Mesh& mesh, const engine::Rect& rect, int k, float bottom, float top,
                 bool always = false) const;
};
