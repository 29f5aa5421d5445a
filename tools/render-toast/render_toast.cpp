// Renders toasts of the real game on the headless host over the main menu: a one-line notice and a long
// one that wraps. Usage: tenfold_render_toast OUT_DIR THEME(1|2) LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/CommonFunction.h"
#include "foundation/config/ConfigManger.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME LANG\n", argv[0]);
        return 2;
    }
    std::string out = argv[1], lang = argv[3];
    AppOptions options;
    options.headless = true;
    options.frames = 200;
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
    // 4100: no pair left (one line); 4225: the offline notice (wraps). Each is photographed once faded in.
    host.At(110, [](engine::HeadlessHost&) { CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4100)); });
    host.At(130, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "toast.png"); });
    host.At(150, [](engine::HeadlessHost&) { CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4225)); });
    host.At(170, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "toast_long.png"); });
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
