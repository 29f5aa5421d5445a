// Renders three frames of the real game on the headless host: the loading screen, the main menu and the
// quit question after the back key. Usage: tenfold_render_screens OUT_DIR THEME(1|2) LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <string>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 160);
    if (!run) return 2;
    const AppOptions& options = run->options;
    const std::string& prefix = run->prefix;
    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    host.At(30, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "loading.png"); });
    host.At(110, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "menu.png");
        h.Key(engine::Key::Escape);
    });
    host.At(150, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "messagebox.png"); });
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
