// Factories of the effect manager, the board's grid lines, the scroll stick and its knobs: settings and node
// links read from the scene templates.
#include "gameplay/input/InputComponents.h"

#include <memory>

#include "engine/template/TemplateLoader.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/input/NumGrid.h"
#include "gameplay/input/ScrollSpeedBtn.h"
#include "gameplay/input/ScrollSpeedControl.h"

namespace {
// Builds one side's placement from three template keys that share a prefix: "left" reads
// "leftPos", "leftAnchorMin" and "leftAnchorMax". The placement comes in by value and each of its
// fields is handed over as the fallback for its own key, so the caller's struct changes only when
// the result is assigned back.
BtnPos ReadBtnPos(engine::TemplateContext& ctx, const char* prefix, BtnPos def) {
    const std::string p(prefix);
    def.AnchorPosition = ctx.GetVec2((p + "Pos").c_str(), def.AnchorPosition);
    def.AnchorMin = ctx.GetVec2((p + "AnchorMin").c_str(), def.AnchorMin);
    def.AnchorMax = ctx.GetVec2((p + "AnchorMax").c_str(), def.AnchorMax);
    return def;
}
}  // namespace

// Each factory creates its component, overwrites settings with what the template gives, using the
// component's own default as the fallback, and hands ownership to the loader. The registered
// strings and the keys read here are the names the scene templates have to use, so renaming one
// means changing the templates too.
void RegisterInputComponents() {
    using engine::TemplateContext;
    using engine::TemplateLoader;
    // The explicit return type lets the lambda return a pointer to the concrete component and have
    // it converted to the base type.
    TemplateLoader::RegisterComponent(
        "MapEffectManager", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto fx = std::make_unique<MapEffectManager>();
            MapEffectManager* m = fx.get();
            m->NumberSprite = ctx.GetString("numberSprite", m->NumberSprite);
            // Links are resolved through callbacks that may run after the factory has returned.
            // They capture the raw pointer, which stays valid because moving the unique_ptr out
            // does not move the component itself.
            ctx.Link("baoZha", [m](engine::Node* n) { m->eff_baoZha = n; });
            ctx.Link("hengPai", [m](engine::Node* n) { m->eff_hengPai = n; });
            ctx.Link("xiaoChu", [m](engine::Node* n) { m->eff_xiaoChu = n; });
            ctx.Link("flyNumber", [m](engine::Node* n) { m->eff_flyNumber = n; });
            ctx.Link("sparkle", [m](engine::Node* n) { m->eff_sparkle = n; });
            ctx.Link("parent", [m](engine::Node* n) { m->_effParent = n; });
            ctx.Link("board", [m](engine::Node* n) { m->_boardRect = n; });
            return fx;
        });
    TemplateLoader::RegisterComponent("ScrollSpeedControl",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto stick = std::make_unique<ScrollSpeedControl>();
                                          ScrollSpeedControl* s = stick.get();
                                          s->Speed = ctx.GetFloat("speed", s->Speed);
                                          // Both sides start from the defaults the new component
                                          // already holds, so a template may override just one
                                          // side.
                                          s->LeftBtnPos = ReadBtnPos(ctx, "left", s->LeftBtnPos);
                                          s->RightBtnPos = ReadBtnPos(ctx, "right", s->RightBtnPos);
                                          ctx.Link("force", [s](engine::Node* n) { s->Img_Force = n; });
                                          return stick;
                                      });
    TemplateLoader::RegisterComponent(
        "NumGrid", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto grid = std::make_unique<NumGrid>();
            NumGrid* g = grid.get();
            g->SetColor(ctx.GetColor("color", g->color()));
            g->SetRaycastTarget(false);  // drawn behind the cells; touches go to them
            g->LineWidth = ctx.GetFloat("lineWidth", g->LineWidth);
            g->Columns = ctx.GetInt("columns", g->Columns);
            ctx.Link("view", [g](engine::Node* n) { g->View = n; });
            return grid;
        });
    // The two button types read nothing from the template, so their factories ignore the context.
    TemplateLoader::RegisterComponent("ScrollSpeedBtn",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<ScrollSpeedBtn>();
                                      });
    TemplateLoader::RegisterComponent("ScrollSpeedBtnInSetting",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<ScrollSpeedBtnInSetting>();
                                      });
}
