// Renders toasts of the real game on the headless host over the main menu: a one-line notice and a long
// one that wraps. Usage: tenfold_render_toast OUT_DIR THEME(1|2) LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <string>

#include "../render/RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "foundation/CommonFunction.h"
#include "foundation/config/ConfigManger.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 200);
    if (!run) return 2;
    const AppOptions& options = run->options;
    const std::string& prefix = run->prefix;
    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    // 4100: no pair left (one line); 4225: the offline notice (wraps). Each is photographed once faded in.
    host.At(110, [](engine::HeadlessHost&) {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4100));
    });
    host.At(130, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "toast.png"); });
    host.At(150, [](engine::HeadlessHost&) {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4225));
    });
    host.At(170, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "toast_long.png"); });
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
