// Renders three frames of the real game on the headless host: the loading screen, the main menu and the
// quit question after the back key. Usage: tenfold_render_screens OUT_DIR THEME(1|2) LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME LANG\n", argv[0]);
        return 2;
    }
    std::string out = argv[1], lang = argv[3];
    AppOptions options;
    options.headless = true;
    options.frames = 160;
    options.theme = std::stoi(argv[2]);
    options.lang = lang;
    options.dataDir = (std::filesystem::temp_directory_path() / "tenfold-render").string();
    options.configDir = options.dataDir;
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    if (LoadGameResources(options) != 0) return 2;
    engine::HeadlessHost host;
    StartGame(host, options);
    std::string prefix = out + "/theme" + argv[2] + "_" + lang + "_";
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
