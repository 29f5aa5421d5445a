// Renders frames of the real game on the headless host: the loading screen, the main menu, the menu with the
// keyboard focus ring on a mode button, a round icon and the rank widget, and the quit question after the
// back key, bare and with the ring on its safe button. Usage: tenfold_render_screens OUT_DIR THEME(1|2)
// LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <string>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 200);
    if (!run) return 2;
    const AppOptions& options = run->options;
    const std::string& prefix = run->prefix;
    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    host.At(30, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "loading.png"); });
    host.At(110, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "menu.png");
        h.Key(engine::Key::Down);
        h.Key(engine::Key::Down);
    });
    host.At(114, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "menu_focus.png");
        for (int i = 0; i < 4; ++i) h.Key(engine::Key::Down);  // down to the round icons
    });
    host.At(118, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "menu_focus_icon.png");
        for (int i = 0; i < 8; ++i) h.Key(engine::Key::Up);  // up to the rank widget
    });
    host.At(122, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "menu_focus_rank.png");
        h.Key(engine::Key::Escape);
    });
    host.At(160, [&](engine::HeadlessHost& h) {
        ok &= h.SaveScreenshot(prefix + "messagebox.png");
        h.Key(engine::Key::Tab);
    });
    host.At(164, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "messagebox_focus.png"); });
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
