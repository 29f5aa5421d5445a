// The game in a real window, driven through one scripted session for the window benchmarks. It starts the
// way the tenfold executable does (store, resources, window, start scene), prints "first-frame" once the
// first frame is shown, then runs its mode:
//   startup      quits after the first frame
//   play         menu, then a fresh 180-row board played for a few seconds with the pause dialog opened once;
//                prints where the resident memory lies at its end ("rss_anon_mb=N", "rss_file_mb=N",
//                "rss_shmem_mb=N", "textures_mb=N": the renderer's cached texture pixels)
//   idle-menu    waits on the menu; prints "cpu_percent=N" for the process over two seconds
//   idle-paused  the same over a game behind the pause dialog
// Usage: tenfold_window_probe MODE DATA_DIR
#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../VisiblePair.h"
#include "app/AppResources.h"
#include "app/AppStart.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/Map_Endless.h"
#include "board/NumNode.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/host/Host.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "foundation/ObjectPool.h"
#include "foundation/Random.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "meta/NetworkCheck.h"

namespace {

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

bool OnMenu() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsTheUIShowing("MenuUI") && !ui->IsTheUIShowing("LoadingUI");
}

// Frames until done() or the limit; false when the window was closed.
template <class Done>
bool RunUntil(engine::Host& host, Done done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
        if (!host.Frame()) return false;
        EndFrameCommit();
    }
    return true;
}

void RunFor(engine::Host& host, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && host.Frame()) EndFrameCommit();
}

void StartBoard() {
    GameManager::Instance().SetGameMode(EGameMode::Easy);
    std::vector<int> nums(180 * 9);
    for (int& n : nums) n = Random::Range(1, 10);
    LevelManager::Instance().ResetCurMapFixed(nums);
    LevelManager::Instance().LevelStart();
}

void CloseDialogs() {
    UIManager* ui = UIManager::Instance();
    for (std::string name : std::vector<std::string>(ui->ShowingViews()))
        if (name != "GameUI") ui->CloseGameUI(name);
}

// The process's resident memory by kind (anonymous, file-backed, shared), and the texture cache's part of it.
void PrintMemory(engine::Host& host) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        for (const char* kind : {"RssAnon", "RssFile", "RssShmem"})
            if (line.rfind(std::string(kind) + ":", 0) == 0) {
                std::string name = kind + 3;  // "Anon", "File", "Shmem"
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::printf("rss_%s_mb=%.2f\n", name.c_str(),
                            std::stod(line.substr(line.find(':') + 1)) / 1024.0);
            }
    if (auto* r = dynamic_cast<engine::SdlRenderer*>(host.renderer()))
        std::printf("textures_mb=%.2f\n", static_cast<double>(r->CachedTextureBytes()) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

bool MergeVisiblePair() {
    auto* map = dynamic_cast<Map_Endless*>(LevelManager::Instance().CurMap);
    return map && ::MergeVisiblePair(*map);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tenfold_window_probe startup|play|idle-menu|idle-paused DATA_DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    AppOptions options;
    options.lang = "en";
    options.dataDir = options.configDir = argv[2];
    std::filesystem::create_directories(options.dataDir);
    // The run, as the executable builds it: built before the host, so it goes after it.
    GameContext game;
    if (auto prefs =
            engine::SqlitePrefsStore::Open((std::filesystem::path(options.dataDir) / "prefs.db").string()))
        game.UsePrefs(std::move(prefs));
    CheckNetwork::Instance().SetSettings(NetworkSettings::Load(options.configDir));
    if (LoadGameResources(options) != 0) return 2;
    std::unique_ptr<engine::Host> host = CreateHost(options);
    if (!host) return 1;
    Random::Seed(3);
    // A fresh folder is a first launch; this run starts at the menu, without the tutorial.
    GuideManager::PlayFirstLaunchTutorial = false;
    StartGame(*host, options);
    host->Frame();
    EndFrameCommit();
    std::puts("first-frame");
    std::fflush(stdout);
    if (mode != "startup") {
        RunUntil(*host, OnMenu, 3000);
        if (mode == "idle-menu") {
            RunFor(*host, 1.0);
        } else {
            StartBoard();
            for (int i = 0; i < 30; ++i) {
                CloseDialogs();
                host->Frame();
                EndFrameCommit();
            }
            if (mode == "play") {
                for (int frame = 1; frame <= 300; ++frame) {
                    if (frame % 6 == 0) MergeVisiblePair();
                    if (!host->Frame()) break;
                    EndFrameCommit();
                }
            }
            ScreenCalls::ShowUI("PauseUI");
            RunFor(*host, 1.0);
            if (mode == "play") PrintMemory(*host);
        }
        if (mode.rfind("idle", 0) == 0) {
            const double cpu0 = CpuSeconds();
            auto t0 = std::chrono::steady_clock::now();
            RunFor(*host, 2.0);
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("cpu_percent=%.2f\n", 100.0 * (CpuSeconds() - cpu0) / wall);
            std::fflush(stdout);
        }
    }
    host->Quit();
    RunGameLoop(*host, options);  // the executable's way out: quit handlers, sounds before the audio output
    host.reset();
    return 0;  // the run goes: the store is made durable and closed
}
