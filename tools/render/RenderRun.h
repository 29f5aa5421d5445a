// Shared start of the render tools: reads OUT_DIR THEME LANG, fills the headless options over a throw-away
// data folder and an in-memory store, and loads the resources. Screenshots go to
// OUT_DIR/theme<THEME>_<LANG>_<name>.png.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/AppResources.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"

struct RenderRun {
    AppOptions options;
    std::string prefix;  // OUT_DIR/theme<THEME>_<LANG>_
};

// Empty after printing the usage line or when the resources do not load (exit with status 2 then).
inline std::optional<RenderRun> StartRenderRun(int argc, char** argv, int frames) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME LANG\n", argv[0]);
        return std::nullopt;
    }
    RenderRun run;
    run.options.headless = true;
    run.options.frames = frames;
    run.options.theme = std::stoi(argv[2]);
    run.options.lang = argv[3];
    run.options.dataDir = (std::filesystem::temp_directory_path() / "tenfold-render").string();
    run.options.configDir = run.options.dataDir;
    run.prefix = std::string(argv[1]) + "/theme" + argv[2] + "_" + argv[3] + "_";
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    if (LoadGameResources(run.options) != 0) return std::nullopt;
    return run;
}
