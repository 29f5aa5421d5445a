// Fuzzes screen templates: the input is a template file, built with the game's components registered,
// then put under a canvas and drawn at several window sizes. A broken template must end in a
// TemplateError naming it; what does build must draw at every size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Canvas.h"

namespace {
engine::HeadlessHost& Host() {
    static auto* host = new engine::HeadlessHost(engine::HeadlessConfig{360, 640});
    return *host;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<engine::Node> root;
    try {
        root = engine::TemplateLoader::FromString(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "Fuzz.json");
    } catch (const engine::TemplateError&) {
        return 0;
    }
    engine::HeadlessHost& host = Host();
    engine::Scene* scene = host.world().CreateScene("Fuzz");
    engine::Node* canvas = scene->CreateRoot("UIRoot");
    canvas->AddComponent<engine::Canvas>();
    engine::Node::Instantiate(*root, canvas);
    const int sizes[][2] = {{360, 640}, {1280, 720}, {97, 1999}};
    for (const auto& s : sizes) {
        host.Resize(s[0], s[1]);
        host.Frame();
    }
    host.world().UnloadScene("Fuzz");
    host.Frame();
    return 0;
}
