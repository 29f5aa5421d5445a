// Test fixture for scene code: a current world with the start scene ("/Main", "/UIRoot" and its three
// canvases), a temp resource root for templates, and a frame step that runs the scheduler, the components
// and the tweens with the 1/60 s headless clock. The test's game context gives the empty scheduler, tweens
// and preference store.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/widgets/Widgets.h"
#include "support/ResourceTree.h"

namespace testsupport {

class SceneFixture {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    SceneFixture() {
        engine::TemplateLoader::ClearCache();
        RegisterUIComponents();
        Resources::SetRoot(dir.path.string());
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        world->SetScreenSize(720, 1280);
        engine::Scene* scene = world->CreateScene("Main");
        scene->CreateRoot("Main");
        engine::Node* ui = scene->CreateRoot("UIRoot");
        ui->rect().Stretch();
        ui->CreateChild("UICamera");
        int order = 10;
        for (const char* name : {"BottomCanvas", "MiddleCanvas", "TopCanvas"}) {
            engine::Node* c = ui->CreateChild(name);
            c->rect().Stretch();
            c->AddComponent<engine::Canvas>()->sortOrder = order;
            order += 10;
        }
    }
    ~SceneFixture() {
        // Tweens point into the scene; they go before it does.
        engine::TweenManager::Instance().KillAll();
        world.reset();
        engine::TemplateLoader::ClearCache();
    }

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = dir.path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(kFrame);
            Scheduler::Instance().Update();
            world->Update();
            world->LateUpdate();
        }
    }
    // Frames for a span of seconds (rounded up).
    void Seconds(float s) { Frame(static_cast<int>(s / kFrame + 0.999f)); }

    TempDir dir;
    std::unique_ptr<engine::World> world;
};

}  // namespace testsupport
