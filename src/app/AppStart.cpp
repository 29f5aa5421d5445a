// Start-up sequence of the tenfold executable.
#include "app/AppStart.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/AppResources.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "engine/host/Host.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "meta/NetworkCheck.h"

namespace fs = std::filesystem;

std::string ResolveResourceDir(const AppOptions& options) {
    if (!options.resourceDir.empty()) return options.resourceDir;
    return TENFOLD_SOURCE_RESOURCES;
}

int RunApplication(const AppOptions& options) {
    engine::Log::SetMinLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);

    for (const std::string& dir : {options.dataDir, options.configDir}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "tenfold: cannot create folder %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    engine::Log::Info("data folder: " + options.dataDir);
    engine::Log::Info("config folder: " + options.configDir);

    // The run: every manager, hook and the store live in it; every way out destroys it, which makes the
    // store durable and closes it.
    GameContext run;
    // Without a usable database the in-memory store keeps the game playable; Open has said why.
    if (auto prefs = engine::SqlitePrefsStore::Open((fs::path(options.dataDir) / "prefs.db").string()))
        run.UsePrefs(std::move(prefs));

    CheckNetwork::Instance().SetSettings(NetworkSettings::Load(options.configDir));

    if (int status = LoadGameResources(options); status != 0) return status;

    std::unique_ptr<engine::Host> host = CreateHost(options);
    if (!host) return 1;
    try {
        StartGame(*host, options);
        return RunGameLoop(*host, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tenfold: %s\n", e.what());
        return 2;
    }
}

void EndFrameCommit() {
    engine::PrefsStore::Current().EndFrame();
}
