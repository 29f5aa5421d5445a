// Start-up sequence of the tenfold executable.
#include "app/AppStart.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "app/ResourceLocation.h"
#include "engine/host/Host.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "meta/NetworkCheck.h"

namespace fs = std::filesystem;

ResourceLocation ResolveResources(const AppOptions& options) {
    return FindResourceLocation(CurrentExecutable(), options.resourceDir);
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

    // Without a usable database the in-memory store keeps the game playable; Open has said why.
    if (auto prefs = engine::SqlitePrefsStore::Open((fs::path(options.dataDir) / "prefs.db").string()))
        engine::PrefsStore::Install(std::move(prefs));
    // Every way out of the run makes the store durable and closes it.
    struct PrefsOnExit {
        ~PrefsOnExit() { ShutdownPrefs(); }
    } prefsOnExit;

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

void ShutdownPrefs() {
    engine::PrefsStore::Current().Flush();
    engine::PrefsStore::Install(nullptr);  // closes the database before the process ends
}
