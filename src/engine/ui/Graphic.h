// Graphic: the base of everything drawn (Image, Text, custom meshes). It owns a colour, a raycast-target flag
// and a press tint, builds its mesh in local units (PopulateMesh, the custom-mesh hook), lets IMeshModifier
// components on the same node change it (gradients), and draws it through the Renderer.
#pragma once

#include <cmath>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftEdge.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Node;
class World;

// A mesh in the node's local units (y up); colours are 8-bit straight alpha, uv 0..1.
struct Mesh {
    struct V {
        Vec2 pos;
        Color32 color;
        Vec2 uv;
    };
    std::vector<V> verts;
    std::vector<int> indices;
    void Clear() {
        verts.clear();
        indices.clear();
    }
    // A rectangle as two triangles, uv spanning the whole texture (v = 0 at the top).
    void AddQuad(const Rect& r, Color32 c);
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

Color32 ToColor32(Color c);

// Components on the same node as a Graphic that rewrite its mesh before drawing.
class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(Mesh& mesh) = 0;
};

// What a graphic needs to draw: the renderer, the world -> pixel transform, the inherited alpha.
struct DrawContext {
    Renderer* renderer = nullptr;
    World* world = nullptr;
    Matrix toScreen;     // world units -> screen pixels
    float alpha = 1.0f;  // product of the canvas groups above
    float scale = 1.0f;  // pixels per unit
    // Textures are made as for drawing, but nothing is drawn (a hidden screen prepared ahead).
    bool prepareOnly = false;
    // Drawing a subtree into a layer's texture (see CachedLayer): the subtree is drawn even when the tree it
    // hangs in is hidden (made ahead), by its own parts' switches.
    bool composing = false;
    // While made ahead: about how long a graphic that makes its texture in parts may take now.
    double prepareBudgetMs = 0;
    // Inside a scroll view's content, whose offset is rounded to whole pixels: the node being drawn maps to
    // pixels by snapOffset + SnapFraction(snapLocal.Apply(p)). snapLocal leaves the scroll out, so a
    // scrolled content draws every point at the same fraction of a pixel, moved by whole pixels.
    bool pixelSnapped = false;
    Vec2 snapOffset;  // whole pixels
    Matrix snapLocal;
    Node* pendingContent = nullptr;   // the content of the scroll view being drawn, until it is reached
    Node* pendingViewport = nullptr;  // and its viewport, whose clip is cut to whole pixels
    bool viewportClipOpen = false;    // the clip pushed last is that viewport's
    // Where a point of the node being drawn lands in pixels.
    Vec2 ToPixels(const Matrix& nodeToScreen, Vec2 p) const;
    // Set by a soft-edged mask above: what is drawn fades out towards its top and bottom edges.
    VerticalFade fade;
};

// A position relative to a snapped content, on a grid of 1/256 pixel: added to whole pixels it is exact in
// floats for any place on a window, so a move by whole pixels changes no fraction.
inline float SnapFraction(float v) {
    return std::round(v * 256.0f) / 256.0f;
}

class Graphic : public Component {
  public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    // Multiplied into the colour at draw time (buttons tint their target graphic while pressed).
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    // The custom-mesh hook: fill mesh in local units for the node's rect. Default: one quad in the colour.
    virtual void PopulateMesh(Mesh& mesh, const Rect& rect);
    // Texture the mesh is drawn with (0: none).
    virtual int Texture(const DrawContext& ctx, const Rect& rect);
    // Whether a point in local units receives touches. Default: inside the rect.
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
    virtual void Draw(DrawContext& ctx);
    unsigned char Roles() const override { return kRoleGraphic; }

  protected:
    // Colour with tint and inherited alpha, as 8-bit.
    Color32 FinalColor(Color base, float alpha) const;
    void DrawMeshNow(DrawContext& ctx, Mesh& mesh, int tex);
    Mesh _mesh;  // reused between frames to avoid allocations

  private:
    Color _color{1, 1, 1, 1};
    Color _tint{1, 1, 1, 1};
    bool _raycastTarget = true;
};

}  // namespace engine
