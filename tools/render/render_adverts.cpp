// Renders the advert screens of the real game on the headless host: the notice before an interstitial and
// the prop offer of each prop, one PNG each. Usage: tenfold_render_adverts OUT_DIR THEME(1|2) LANG(en|zh|ja)
// [WIDTHxHEIGHT]
#include <string>
#include <vector>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "foundation/GameTypes.h"
#include "foundation/ui/UIManager.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, -1);
    if (!run) return 2;
    AppOptions& options = run->options;
    const std::string& prefix = run->prefix;

    struct Shot {
        std::string file;
        const char* name;
        UIParams args;
        int photoAfter;  // frames after opening
    };
    // The notice closes itself after two seconds: it is taken while it stands.
    const std::vector<Shot> shots = {
        {"ShowADUI", "ShowADUI", {std::function<void()>()}, 60},
        {"ShopPropAdUI_Tip", "ShopPropAdUI", {EPropType::Tip}, 120},
        {"ShopPropAdUI_Boom", "ShopPropAdUI", {EPropType::Boom}, 120},
        {"ShopPropAdUI_Undo", "ShopPropAdUI", {EPropType::Undo}, 120},
        {"ShopPropAdUI_Swap", "ShopPropAdUI", {EPropType::Swap}, 120},
    };
    const uint64_t start = 110, step = 200;
    options.frames = start + step * shots.size() + 30;

    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        host.At(start + step * i,
                [&s](engine::HeadlessHost&) { UIManager::Instance()->ShowGameUI(s.name, s.args); });
        host.At(start + step * i + s.photoAfter, [&ok, &s, &prefix](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(prefix + s.file + ".png");
        });
        host.At(start + step * i + s.photoAfter + 1,
                [&s](engine::HeadlessHost&) { UIManager::Instance()->CloseGameUI(s.name); });
    }
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
