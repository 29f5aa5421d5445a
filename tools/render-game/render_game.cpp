// Renders the game screen of every mode on the headless host: the real game starts, reaches the menu, a
// mode is entered through the game flow, and the frame is saved once the board has settled; last, a Classic
// run is lost and its results are saved over the game screen.
// Usage: tenfold_render_game OUT_DIR THEME(1|2) LANG(en|zh|ja) [WIDTHxHEIGHT]
// With a size, the output is that many pixels (a desktop window) and the files carry the size in their name.
#include <string>

#include "../render/RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "foundation/Random.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 1070);
    if (!run) return 2;
    const AppOptions& options = run->options;
    Random::Seed(7);
    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    const std::string& prefix = run->prefix;
    bool ok = true;
    struct Shot {
        EGameMode mode;
        const char* name;
    };
    const Shot shots[] = {{EGameMode::Classic, "classic"},
                          {EGameMode::Dynamic, "dynamic"},
                          {EGameMode::Easy, "easy"},
                          {EGameMode::Survival, "survival"}};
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
    // A lost Classic run: the full-screen results over the game screen, on their first frame and settled.
    host.At(frame, [](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Classic); });
    host.At(frame + 5, [](engine::HeadlessHost&) {
        UIManager* ui = UIManager::Instance();
        for (std::string name : std::vector<std::string>(ui->ShowingViews()))
            if (name != "GameUI") ui->CloseGameUI(name);
    });
    host.At(frame + 60, [](engine::HeadlessHost&) { GameManager::Instance().NewClassicFailed(); });
    host.At(frame + 61, [&ok, prefix](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "classic_lost_first.png");
    });
    host.At(frame + 150,
            [&ok, prefix](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "classic_lost.png"); });
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
