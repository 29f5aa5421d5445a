// The common functions that need the scene: pointer-over-interface test, copies of scene objects, canvas
// group switching, theme resource paths, and the toast and prop-flight handlers.

#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/Resources.h"

namespace {
// Scene-side helpers for touch tests, object copies, group visibility and theme resources. The two
// resource functions read their pattern slot at each call, so a theme change affects later calls,
// and fill it here, where only the first {0} is replaced.
std::string FormatPattern(const std::string& pattern, std::string_view name) {
    std::string out = pattern;
    auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, name);
    return out;
}
}  // namespace

bool CommonFunction::IsTouchedGUIObjects() {
    // Before an input is set there is nothing to ask, so the answer is false.
    if (!Input) return false;
    return Input->Raycast(Input->PointerPosition(0)) != nullptr;
}

engine::Node* CommonFunction::CreateSceneObject(const engine::Node* item, engine::Node* parent) {
    if (!item || !parent) return nullptr;
    engine::Node* copy = engine::Node::Instantiate(*item, parent);
    copy->rect().SetAnchoredPosition({0, 0});
    copy->rect().SetLocalScale(1.0f);
    copy->rect().SetRotation(0.0f);
    return copy;
}

void CommonFunction::SetCanvasGroupEnable(engine::CanvasGroup* group, bool enable) {
    if (!group) return;
    group->SetAlpha(enable ? 1.0f : 0.0f);
    // Transparency alone does not stop touches, so both flags change together with the alpha.
    group->interactable = enable;
    group->blocksRaycasts = enable;
}

std::string CommonFunction::LoadResourceSprite(std::string_view name) {
    return FormatPattern(SpritePath.get(), name);
}

std::shared_ptr<const engine::Template> CommonFunction::LoadResourceIconTemplate(std::string_view name) {
    std::string relative = FormatPattern(IconTemplatePath.get(), name) + ".json";
    // Exists takes the relative path, such as "Templates/Icon/coin.json", while Load gets the one
    // Resources::Path makes of it.
    if (!Resources::Exists(relative)) {
        MDebug::LogError("LoadResourceIconTemplate: no icon template " + relative);
        return nullptr;
    }
    return engine::TemplateLoader::Load(Resources::Path(relative));
}
