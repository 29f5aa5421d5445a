// Shared start of the render tools: reads OUT_DIR THEME LANG [WIDTHxHEIGHT], builds the game context of the
// run, fills the headless options over a throw-away data folder and an in-memory store, and loads the
// resources. Screenshots go to
// OUT_DIR/theme<THEME>_<LANG>_<name>.png, or OUT_DIR/theme<THEME>_<LANG>_<WIDTHxHEIGHT>_<name>.png for an
// output of another size than the 720 x 1280 portrait (a desktop window).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/AppResources.h"
#include "app/GameContext.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "gameplay/GuideManager.h"

struct RenderRun {
    std::unique_ptr<GameContext> game;  // declared before the tool's host, so it goes after it
    AppOptions options;
    engine::HeadlessConfig host;  // the output size
    std::string prefix;           // OUT_DIR/theme<THEME>_<LANG>_ (then the size, when one was given)
};

// Empty after printing the usage line or when the resources do not load (exit with status 2 then).
inline std::optional<RenderRun> StartRenderRun(int argc, char** argv, int frames) {
    RenderRun run;
    const bool sized = argc == 5 && std::sscanf(argv[4], "%dx%d", &run.host.width, &run.host.height) == 2 &&
                       run.host.width > 0 && run.host.height > 0;
    if (argc != 4 && !sized) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME LANG [WIDTHxHEIGHT]\n", argv[0]);
        return std::nullopt;
    }
    run.options.headless = true;
    run.options.frames = frames;
    run.options.theme = std::stoi(argv[2]);
    run.options.lang = argv[3];
    run.options.dataDir = (std::filesystem::temp_directory_path() / "tenfold-render").string();
    run.options.configDir = run.options.dataDir;
    run.prefix = std::string(argv[1]) + "/theme" + argv[2] + "_" + argv[3] + "_";
    if (sized) run.prefix += std::string(argv[4]) + "_";
    run.game = std::make_unique<GameContext>();
    run.game->UsePrefs(std::make_unique<engine::MemoryPrefsStore>());
    // The renders start at the menu: the throw-away folder is a first launch, but no tutorial is played.
    GuideManager::PlayFirstLaunchTutorial = false;
    if (LoadGameResources(run.options) != 0) return std::nullopt;
    return run;
}
