// Host creation, the start scene, resource hooks and the frame loop of the tenfold executable.
#include "app/GameLoop.h"

#include <cstdio>

#include "app/AppStart.h"
#include "app/GameContext.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/host/Host.h"
#include "engine/platform/DeferredAudio.h"
#include "engine/render/Assets.h"
#include "engine/template/TemplateLoader.h"
#include "foundation/AndroidSoundTool.h"
#include "foundation/CommonFunction.h"
#include "foundation/LifecycleManager.h"
#include "foundation/MDebug.h"
#include "foundation/PlayRandomBGM.h"
#include "foundation/Resources.h"
#include "foundation/SoundManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/widgets/Widgets.h"
#include "gameplay/Main.h"
#include "gameplay/input/DesktopInput.h"
#include "gameplay/screen/GameScreenSetup.h"
#include "meta/GameBoardEvents.h"
#include "meta/MetaStartup.h"
#include "meta/NativeShareAndroid.h"
#include "meta/NetworkCheck.h"
#include "meta/RateManager.h"
#include "meta/RemoteConfigSDK.h"
#include "meta/screen/ScreenTable.h"

std::unique_ptr<engine::Host> CreateHost(const AppOptions& options) {
    if (options.headless) return std::make_unique<engine::HeadlessHost>();
    try {
        return engine::CreateSdlHost();
    } catch (const engine::HostError& e) {
        std::fprintf(stderr, "tenfold: %s\n", e.what());
        return nullptr;
    }
}

void StartGame(engine::Host& host, const AppOptions& options) {
    engine::World& world = host.world();
    world.MakeCurrent();
    RegisterUIComponents();
    RegisterGameScreen();
    GameContext& run = GameContext::Require("StartGame");
    engine::TemplateLoader::SetTextResolver(
        [](int id) { return ConfigManger::Instance().GetTextContent(id); });
    // Sprite names are looked up under the current theme's picture folder first, then the first theme's.
    engine::Assets::SetSpriteResolver([](std::string_view name) {
        std::string themed = CommonFunction::LoadResourceSprite(name) + ".svg";
        if (Resources::Exists(themed)) return Resources::Path(themed);
        std::string plain = "Image/" + std::string(name) + ".svg";
        return Resources::Exists(plain) ? Resources::Path(plain) : std::string();
    });
    run.OnClose([] {
        engine::TemplateLoader::SetTextResolver(nullptr);
        engine::Assets::SetSpriteResolver(nullptr);
    });
    if (options.headless) {
        run.UseAudio(std::make_unique<engine::HeadlessAudio>(false));
    } else {
        // The audio device opens once the first frame is on screen: reaching an audio server, or finding
        // there is none, can take a tenth of a second. Sounds asked for meanwhile are kept for it.
        run.UseAudio(std::make_unique<engine::DeferredAudio>([] { return engine::CreateSdlAudio(); }));
        host.onFrame = [frames = 0]() mutable {
            if (++frames != 2) return;  // the start of the second frame: the first one has been shown
            if (auto* audio = dynamic_cast<engine::DeferredAudio*>(&engine::Audio::Current())) audio->Open();
        };
    }
    engine::Assets::SetDefaultFont("DejaVu Sans, Droid Sans Fallback");
    if (options.theme == 1 || options.theme == 2) ThemeManager::Instance().SetThemeIndex(options.theme - 1);

    // A missing start scene is logged and the game runs without screens; a broken one throws.
    if (Resources::Exists("Scenes/Main.json"))
        world.LoadScene(Resources::Path("Scenes/Main.json"), true, "Main");
    else
        MDebug::LogError("Scenes/Main.json: start scene missing; no screen can open");
    engine::Node* mainNode = world.Find("/Main");
    if (!mainNode) mainNode = world.CreateScene("Main")->CreateRoot("Main");

    DesktopInput::BindGamepad(host.input().gamepad());
    CommonFunction::Input = &host.input();
    Main::QuitApplication = [&host](int) { host.Quit(); };
    ConfigureOnlineServices(options.configDir, options.dataDir);
    InitializeMetaManagers();
    Main::Steps = MainStartSteps{&GameScreenTable(), [] { RateManager::Instance().Initialize(); },
                                 InstallGameBoardEvents, [] { CheckNetwork::Instance().Initialize(); },
                                 &GameScreensPreparedAhead()};
    mainNode->AddComponent<Main>();
    host.onLifecycle.AddListener([](engine::LifecycleEvent e) {
        using E = engine::LifecycleEvent;
        const bool lost = e == E::FocusLost || e == E::Minimized;
        const bool back = e == E::FocusGained || e == E::Restored;
        if (LifecycleManager* life = LifecycleManager::Instance()) {
            const bool wasInBackground = !life->InForeground();
            life->OnWindowEvent(e);
            // Back from the background: the connection may have changed meanwhile.
            if (wasInBackground && life->InForeground() && CheckNetwork::HasInstance() &&
                CheckNetwork::Instance().IsInitialized())
                CheckNetwork::Instance().CheckNetworkState();
        }
        // A share waits for the window to come back before it counts as done.
        if (lost || back) NativeShareAndroid::Instance().OnApplicationFocus(back);
        // A game in progress pauses when the window loses focus.
        if (DesktopInput* keys = DesktopInput::Instance()) keys->OnLifecycle(e);
        Main* main = Main::Instance();
        if (!main) return;
        if (lost) main->OnApplicationPause(true);
        if (back) main->OnApplicationPause(false);
    });
}

int RunGameLoop(engine::Host& host, const AppOptions& options) {
    int frames = 0;
    while (host.Frame()) {
        EndFrameCommit();
        ++frames;
        if (frames % 30 == 0) RemoteConfigSDK::Instance().PollFile();  // about twice a second
        if (options.headless && options.frames >= 0 && frames >= options.frames) break;
    }
    EndFrameCommit();
    if (Main* main = Main::Instance()) main->OnApplicationQuit();
    // The sound managers hold clips of the audio output: they go before it does.
    PlayRandomBGM::DestroyInstance();
    SoundManager::DestroyInstance();
    AndroidSoundTool::DestroyInstance();
    if (options.headless && !options.screenshot.empty()) {
        auto& headless = static_cast<engine::HeadlessHost&>(host);
        if (!headless.SaveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "tenfold: cannot write screenshot %s\n", options.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}
