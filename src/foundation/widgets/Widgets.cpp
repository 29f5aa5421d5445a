// Meshes, hit tests and per-frame steps of the interface widgets, and their template registration.
#include "foundation/widgets/Widgets.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "foundation/ui/UIButton.h"

namespace {
// Builds the vertex meshes of the disc and gradient widgets, tests touches against the disc
// outline, runs the small layout components' per-frame work and tells the template loader how to
// create them all. CircleImage keeps the outline of its last mesh build, and its hit test reads
// that same list. The layout components act in LateUpdate and, apart from FixedScroll, remember
// the last value they handled so an unchanged frame costs little. RegisterUIComponents has to run
// before a template naming one of these types is loaded; its factories set the fields that Awake,
// Start and mesh building later read.
constexpr float kPi = 3.14159265358979f;
}

// Vertices 0 up to the rounded fill keep the widget's colour and the rest turn opaque black. With
// 50 segments and a fill of 0.25, 12.5 rounds to 12, so lit is 13 and vertices 0 to 12 are
// coloured. The added 1 makes a full fill reach the closing vertex 50; it also leaves vertex 0
// coloured at a fill of 0.
engine::Color32 CircleImage::OutlineColor(int k) const {
    engine::Color32 own = engine::ToColor32(color());
    int lit = static_cast<int>(std::nearbyint(fillPercent * segementCount)) + 1;  // halves to even
    return k < lit ? own : engine::Color32{0, 0, 0, 255};
}

// Builds a triangle fan: the centre first, then segementCount + 1 outline points counted from the
// right-hand side. The radius comes from the width alone, so the rect's height affects only the
// centre and the texture coordinates.
void CircleImage::PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) {
    mesh.Clear();
    uIVerticesList.clear();
    engine::Color32 own = engine::ToColor32(color());
    engine::Vec2 c = rect.Center();
    float r = rect.w * 0.5f;
    auto uvOf = [&](engine::Vec2 p) {
        return engine::Vec2{(p.x - rect.x) / rect.w, 1.0f - (p.y - rect.y) / rect.h};
    };
    engine::Color32 centre = own;
    // A partial fill replaces the centre's colour with a grey as bright as the fill: 0.25 gives
    // 63.75, cut to 63. A full fill keeps the widget's own colour.
    if (fillPercent < 1.0f) {
        auto g = static_cast<uint8_t>(fillPercent * 255);
        centre = {g, g, g, 255};
    }
    mesh.verts.push_back({c, centre, uvOf(c)});
    // The loop includes k == segementCount, which lands on the position of vertex 0 again. The
    // duplicate is needed because the two can differ in colour: on a partial fill the first is lit
    // and the last black.
    for (int k = 0; k <= segementCount; ++k) {
        float a = 2 * kPi * k / segementCount;
        engine::Vec2 p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        uIVerticesList.push_back(p);
        mesh.verts.push_back({p, OutlineColor(k), uvOf(p)});
    }
    // Outline vertex k sits at mesh index k + 1, after the centre, so the last triangle ends at
    // index segementCount + 1, the closing vertex.
    for (int k = 0; k < segementCount; ++k) mesh.AddTriangle(0, k + 1, k + 2);
}

bool CircleImage::HitTest(engine::Vec2 local, const engine::Rect& rect) const {
    // The outline of the last mesh build decides the hit; the rect is used only while no mesh has
    // been built, to make the same polygon.
    std::vector<engine::Vec2> outline = uIVerticesList;
    if (outline.empty()) {
        engine::Vec2 c = rect.Center();
        for (int k = 0; k <= segementCount; ++k) {
            float a = 2 * kPi * k / segementCount;
            outline.push_back({c.x + rect.w * 0.5f * std::cos(a), c.y + rect.w * 0.5f * std::sin(a)});
        }
    }
    // Crossing number: a ray to the right crosses the outline an odd number of times from inside.
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        engine::Vec2 a = outline[i], b = outline[j];
        // The first test passes only for edges with one end above the touch and the other not, so
        // a.y and b.y differ and the division is never by zero. This also drops the edge between
        // the first and the duplicate closing point when both lie on the same side.
        if ((a.y > local.y) != (b.y > local.y) && local.x < (b.x - a.x) * (local.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void CircleRawImage::PopulateMesh(engine::Mesh& mesh, const engine::Rect& rect) {
    mesh.Clear();
    thickness = std::clamp(thickness, 0.0f, rect.w * 0.5f);
    engine::Color32 col = engine::ToColor32(color());
    engine::Vec2 centre = rect.Center();
    // The radius follows the horizontal pivot: at 0.5 it is half the width.
    float r = node()->rect().pivot().x * rect.w;
    auto uv = [&](engine::Vec2 p) {
        return engine::Vec2{(p.x - centre.x) / rect.w + 0.5f, 0.5f - (p.y - centre.y) / rect.h};
    };
    engine::Vec2 prev = centre;
    for (int i = 0; i <= _segments; ++i) {
        float a = i * 2 * kPi / _segments;
        engine::Vec2 p{centre.x - r * std::cos(a), centre.y - r * std::sin(a)};
        int base = static_cast<int>(mesh.verts.size());
        // Each step adds its own four vertices, with the centre twice, so the second triangle has
        // no area and the first is the visible wedge. At i = 0 prev is still the centre, so that
        // step draws nothing; 36 segments give 37 steps, 148 vertices and 36 wedges.
        for (engine::Vec2 q : {prev, p, centre, centre}) mesh.verts.push_back({q, col, uv(q)});
        mesh.AddTriangle(base, base + 1, base + 2);
        mesh.AddTriangle(base, base + 2, base + 3);
        prev = p;
    }
}

// Finds the mesh's own lowest and highest y, then colours each vertex by its place between them.
// Earlier vertex colours, alpha included, are overwritten rather than multiplied, so a
// CircleImage's fill colours would not survive it.
void Gradient::ModifyMesh(engine::Mesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.verts.empty()) return;
    float lo = mesh.verts[0].pos.y, hi = lo;
    for (auto& v : mesh.verts) {
        lo = std::min(lo, v.pos.y);
        hi = std::max(hi, v.pos.y);
    }
    // The difference t - b is taken as int, so a top value darker than the bottom works: from 200
    // to 100 at 0.5 gives 150. Fractions are cut off.
    auto mix = [](uint8_t b, uint8_t t, float k) { return static_cast<uint8_t>(b + k * (t - b)); };
    for (auto& v : mesh.verts) {
        // A mesh without height would divide by zero, so it takes the bottom colour throughout.
        float t = hi > lo ? std::clamp((v.pos.y - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
        v.color = {mix(bottomColor.r, topColor.r, t), mix(bottomColor.g, topColor.g, t),
                   mix(bottomColor.b, topColor.b, t), mix(bottomColor.a, topColor.a, t)};
    }
}

void FixedScroll::LateUpdate() {
    engine::Vec2 p = node()->rect().anchoredPosition();
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    node()->rect().SetAnchoredPosition({std::nearbyint(p.x), std::nearbyint(p.y)});
}

void ParticleUIMask::RefreshMask() {
    engine::Vec2 c[4];
    node()->GetWorldCorners(c);
    // Corners 0 and 2 are opposite each other and supply the minimum and the maximum, which is
    // enough for the whole rectangle.
    MinX = c[0].x;
    MinY = c[0].y;
    MaxX = c[2].x;
    MaxY = c[2].y;
}

void ParticleUIMask::LateUpdate() {
    engine::Rect r = node()->WorldRect();
    // Corners are read again only when the world rectangle changed; _lastRect starts at -1
    // throughout, so an ordinary rectangle is picked up on the first frame.
    if (r == _lastRect) return;
    _lastRect = r;
    RefreshMask();
}

void SizeRelativer::Start() {
    if (!Target) throw std::invalid_argument("SizeRelativer Target Is Null");
    // Works back to the target size that the present size would match. With a size of 120 x 50 and
    // an offset of 20 x 10 this is 100 x 40, and a target of that size causes no resize.
    _lastSize = node()->rect().size() - SizeOffset;
    UpdateSize();
}

void SizeRelativer::LateUpdate() {
    if (Target) UpdateSize();
}

void SizeRelativer::UpdateSize() {
    engine::Vec2 target = Target->rect().size();
    // The squared limit of 1e-10 means a target change under about 0.00001 units is ignored. Only
    // the target is compared, so a size set on this node by other code stays until the target
    // changes.
    if ((target - _lastSize).SqrLength() < 1e-10f) return;
    _lastSize = target;
    node()->rect().SetSize(target + SizeOffset);
}

// The result is fixed when the program is built. __APPLE__ is also defined on macOS, so a Mac
// build reports "IOS", and a build for any platform not tested here reports "Linux".
std::string ActiveObjByPlatform::CurrentPlatform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "IOS";
#else
    return "Linux";
#endif
}

void ActiveObjByPlatform::Awake() {
    // The names must match exactly, including case. A match leaves the node's active state as it
    // was; nothing here switches it on.
    if (ActivePlatfrom != CurrentPlatform()) node()->SetActive(false);
}

void RegisterUIComponents() {
    using engine::TemplateContext;
    using engine::TemplateLoader;
    TemplateLoader::RegisterComponent(
        "UIButton", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto b = std::make_unique<UIButton>();
            b->interactable = ctx.GetBool("interactable", true);
            b->highlightedTint = ctx.GetColor("highlightedTint", b->highlightedTint);
            b->pressedTint = ctx.GetColor("pressedTint", b->pressedTint);
            b->sound = ctx.GetString("sound");
            b->SetBtnSound(b->sound, ctx.GetBool("needSound", true));
            b->SetCDTimer(ctx.GetFloat("cdTimer", 0.5f));
            UIButton* raw = b.get();
            // The link callback stores the node through a raw pointer because ownership of the
            // button leaves with the return; moving the unique_ptr does not change the object's
            // address.
            if (ctx.Has("target")) ctx.Link("target", [raw](engine::Node* n) { raw->targetGraphic = n; });
            return b;
        });
    TemplateLoader::RegisterComponent("UIText",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto t = std::make_unique<UIText>();
                                          t->colorGray = ctx.GetColor("colorGray", t->colorGray);
                                          return t;
                                      });
    TemplateLoader::RegisterComponent("UIClickSound",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<UIClickSound>();
                                      });
    TemplateLoader::RegisterComponent("CircleImage",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto c = std::make_unique<CircleImage>();
                                          c->SetColor(ctx.GetColor("color", engine::Color{}));
                                          c->SetSprite(ctx.GetString("sprite"));
                                          // The fallbacks 50 and 1.0 repeat the member
                                          // initialisers in the class, so changing a default means
                                          // changing both places.
                                          c->segementCount = ctx.GetInt("segementCount", 50);
                                          c->fillPercent = ctx.GetFloat("fillPercent", 1.0f);
                                          return c;
                                      });
    TemplateLoader::RegisterComponent("CircleRawImage",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto c = std::make_unique<CircleRawImage>();
                                          c->SetColor(ctx.GetColor("color", engine::Color{}));
                                          c->SetSprite(ctx.GetString("sprite"));
                                          c->SetSegments(ctx.GetInt("segments", 36));
                                          c->thickness = ctx.GetFloat("thickness", 5.0f);
                                          return c;
                                      });
    TemplateLoader::RegisterComponent(
        "Gradient", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto g = std::make_unique<Gradient>();
            g->topColor = engine::ToColor32(ctx.GetColor("topColor", engine::Color{1, 1, 1, 1}));
            g->bottomColor = engine::ToColor32(ctx.GetColor("bottomColor", engine::Color{0, 0, 0, 1}));
            return g;
        });
    TemplateLoader::RegisterComponent("Empty4Raycast",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<Empty4Raycast>();
                                      });
    TemplateLoader::RegisterComponent("FixedScroll",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<FixedScroll>();
                                      });
    TemplateLoader::RegisterComponent("ParticleUIMask",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<ParticleUIMask>();
                                      });
    TemplateLoader::RegisterComponent("SizeRelativer",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto s = std::make_unique<SizeRelativer>();
                                          s->SizeOffset = ctx.GetVec2("sizeOffset", {});
                                          SizeRelativer* raw = s.get();
                                          // Linked without checking for the key, unlike the
                                          // button's target, because Start throws when Target is
                                          // still null.
                                          ctx.Link("target", [raw](engine::Node* n) { raw->Target = n; });
                                          return s;
                                      });
    TemplateLoader::RegisterComponent(
        "ActiveObjByPlatform", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto a = std::make_unique<ActiveObjByPlatform>();
            // Without a "platform" entry the current platform is filled in, so Awake finds a match
            // and the element stays.
            a->ActivePlatfrom = ctx.GetString("platform", ActiveObjByPlatform::CurrentPlatform());
            return a;
        });
    TemplateLoader::RegisterComponent("IOSBtnPlaceUp",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<IOSBtnPlaceUp>();
                                      });
}
