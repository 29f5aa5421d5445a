// Renders the game screen of every mode on the headless host: the real game starts, reaches the menu, a
// mode is entered through the game flow, and the frame is saved once the board has settled.
// Usage: tenfold_render_game OUT_DIR THEME(1|2) LANG(en|zh|ja) [WIDTHxHEIGHT]
// With a size, the output is that many pixels (a desktop window) and the files are named after the size.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/Random.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"

int main(int argc, char** argv) {
    engine::HeadlessConfig config;
    std::string sizeTag;
    if (argc == 5 && std::sscanf(argv[4], "%dx%d", &config.width, &config.height) == 2 && config.width > 0 &&
        config.height > 0) {
        sizeTag = std::string(argv[4]) + "_";
    } else if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME LANG [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    std::string out = argv[1], lang = argv[3];
    AppOptions options;
    options.headless = true;
    options.frames = 900;
    options.theme = std::stoi(argv[2]);
    options.lang = lang;
    options.dataDir = (std::filesystem::temp_directory_path() / "tenfold-render-game").string();
    options.configDir = options.dataDir;
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    if (LoadGameResources(options) != 0) return 2;
    Random::Seed(7);
    engine::HeadlessHost host(config);
    StartGame(host, options);
    std::string prefix = out + "/theme" + argv[2] + "_" + lang + "_" + sizeTag;
    bool ok = true;
    struct Shot {
        EGameMode mode;
        const char* name;
    };
    const Shot shots[] = {{EGameMode::Classic, "classic"}, {EGameMode::Dynamic, "dynamic"},
                          {EGameMode::Easy, "easy"}, {EGameMode::Survival, "survival"}};
    int frame = 110;
    for (const Shot& shot : shots) {
        host.At(frame, [mode = shot.mode](engine::HeadlessHost&) {
            // First-entry tips of a mode would cover the board: close whatever opened over the game.
            GameManager::Instance().SetGameMode(mode);
        });
        host.At(frame + 5, [](engine::HeadlessHost&) {
            UIManager* ui = UIManager::Instance();
            for (std::string name : std::vector<std::string>(ui->ShowingViews()))
                if (name != "GameUI") ui->CloseGameUI(name);
        });
        host.At(frame + 90, [&ok, prefix, name = std::string(shot.name)](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(prefix + name + ".png");
            GameManager::Instance().BackToMenu();
        });
        frame += 150;
    }
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
