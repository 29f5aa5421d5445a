// Start-up sequence of the tenfold executable.
#include "app/AppStart.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/AppResources.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "app/ResourceLocation.h"
#include "engine/backend/process/SystemdNotifications.h"
#include "engine/host/Host.h"
#include "engine/platform/CommandRunner.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Share.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "meta/AnalyticsPlatform.h"
#include "meta/DesktopShare.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/NetworkCheck.h"
#include "meta/RemoteConfigSDK.h"

namespace fs = std::filesystem;

ResourceLocation ResolveResources(const AppOptions& options) {
    return FindResourceLocation(CurrentExecutable(), options.resourceDir);
}

namespace {
// One game per data folder: a second one would interleave its writes with ours key by key. The lock is
// the kernel's, so it goes with the process however that ends.
class DataFolderLock {
  public:
    explicit DataFolderLock(const std::string& dataDir) {
        const std::string path = (fs::path(dataDir) / "tenfold.lock").string();
        _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_fd < 0) {
            // A folder we cannot write: the store will say so too; nothing to share it with.
            engine::Log::Error("cannot create the lock file " + path + ": " + std::strerror(errno));
            return;
        }
        if (::flock(_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) _held = false;
    }
    ~DataFolderLock() {
        if (_fd >= 0) ::close(_fd);
    }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    bool HeldByAnother() const { return !_held; }

  private:
    int _fd = -1;
    bool _held = true;
};
}  // namespace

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
    DataFolderLock lock(options.dataDir);
    if (lock.HeldByAnother()) {
        std::fprintf(stderr, "tenfold: the game is already running with the data folder %s\n",
                     options.dataDir.c_str());
        return 1;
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
    // The store page, the support address, and the desktop's way of handing pages, mails and shared texts
    // to other programs; removed again when the run ends.
    DesktopLinks::Load(options.configDir).Apply();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    engine::Share::Install(std::make_unique<DesktopShare>(engine::CreateProcessRunner(),
                                                          wayland != nullptr && *wayland != '\0'));
    struct ShareOnExit {
        ~ShareOnExit() { engine::Share::Install(nullptr); }
    } shareOnExit;
    // Daily reminders through the user's service manager; a headless run (tests, renders, the soak) never
    // touches the player's schedule.
    if (!options.headless) {
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        std::string config =
            configHome && *configHome ? configHome : (home && *home ? std::string(home) + "/.config" : "");
        engine::Notifications::Install(engine::CreateDesktopNotifications(
            std::shared_ptr<engine::CommandRunner>(engine::CreateProcessRunner()), config,
            runtimeDir ? runtimeDir : ""));
    }
    struct NotificationsOnExit {
        ~NotificationsOnExit() { engine::Notifications::Install(nullptr); }
    } notificationsOnExit;

    // Analytics events stay on this machine: one JSON line each in the data folder (closed with the run).
    GameAnalyticsManager::Instance().SetPlatform(std::make_unique<AnalyticsPlatform_EventsFile>(
        (fs::path(options.dataDir) / "events.jsonl").string()));

    if (int status = LoadGameResources(options); status != 0) return status;
    // The remote values of this machine; the frame loop reads the file again when it changes.
    RemoteConfigSDK::Instance().LoadFile(fs::path(options.configDir) / "remote_config.json");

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
