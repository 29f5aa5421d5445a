// Graphic: the base of everything drawn (Image, Text, custom meshes). It owns a colour, a raycast-target flag
// and a press tint, builds its mesh in local units (PopulateMesh, the custom-mesh hook), lets IMeshModifier
// components on the same node change it (gradients), and draws it through the Renderer.
#pragma once

#include <vector>

#include "engine/platform/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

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
};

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
