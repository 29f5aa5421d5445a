// Small interface components that screen templates carry: a disc picture with a fill amount, a texture cut
// to a disc, a vertical gradient, an invisible touch target, a scroll content snapped to whole units, a
// clipping mask that reports its corners, a size follower, an element group switch and platform switches.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

class CircleImage : public engine::ComponentOf<CircleImage, engine::Image> {
  public:
    int segementCount = 50;
    float fillPercent = 1.0f;
    int circleVertexCount() const { return segementCount + 2; }
    std::vector<engine::Vec2> uIVerticesList;  // outline vertices of the last build

    void PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) override;
    // Only touches inside the outline polygon count.
    bool HitTest(engine::Vec2 local, const engine::Rect& rect) const override;
    // The colour of outline vertex k (0-based) for the current fill, as the mesh gives it.
    engine::Color32 OutlineColor(int k) const;
};

class CircleRawImage : public engine::ComponentOf<CircleRawImage, engine::Image> {
  public:
    static constexpr int FILL_PERCENT = 100;
    float thickness = 5.0f;
    int segments() const { return _segments; }
    void SetSegments(int s) { _segments = s; }
    void PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) override;

  private:
    int _segments = 36;
};

// Replaces the vertex colours of the graphic's mesh by a bottom-to-top blend.
class Gradient : public engine::ComponentOf<Gradient>, public engine::IMeshModifier {
  public:
    engine::Color32 topColor{255, 255, 255, 255};
    engine::Color32 bottomColor{0, 0, 0, 255};
    void ModifyMesh(engine::Mesh& mesh) override;
};

// Draws nothing, receives touches: an invisible button area.
class Empty4Raycast : public engine::ComponentOf<Empty4Raycast, engine::Graphic> {
  public:
    void Draw(engine::DrawContext&) override {}
};

// Rounds its node's anchored position to whole units after all movement of the frame.
class FixedScroll : public engine::ComponentOf<FixedScroll> {
  public:
    void LateUpdate() override;
};

// A clipping rectangle whose world corners it keeps for effects drawn inside it ("_MinX" .. "_MaxY").
class ParticleUIMask : public engine::ComponentOf<ParticleUIMask> {
  public:
    void RefreshMask();
    void LateUpdate() override;
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  private:
    engine::Rect _lastRect{-1, -1, -1, -1};
};

// Keeps its own size equal to the target's size plus an offset.
class SizeRelativer : public engine::ComponentOf<SizeRelativer> {
  public:
    engine::Node* Target = nullptr;
    engine::Vec2 SizeOffset;
    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::NodeMap& map) override { Remap(Target, map); }

  private:
    void UpdateSize();
    engine::Vec2 _lastSize;
};

class GobjGroup {
  public:
    std::vector<engine::Node*> Gobjs;
    void InitGobjs(std::vector<engine::Node*> gobjs) { Gobjs = std::move(gobjs); }
    void SetActive(bool state) {
        for (engine::Node* g : Gobjs)
            if (g) g->SetActive(state);
    }
};

// Keeps its element only on the named platform ("Linux", "Android", "IOS", ...).
class ActiveObjByPlatform : public engine::ComponentOf<ActiveObjByPlatform> {
  public:
    std::string ActivePlatfrom;
    static std::string CurrentPlatform();
    void Awake() override;
};

class IOSBtnPlaceUp : public engine::ComponentOf<IOSBtnPlaceUp> {};

// Registers the screen framework's own component types with the template loader.
void RegisterUIComponents();
