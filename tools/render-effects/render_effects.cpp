// Renders the board effects on the headless host: an Easy board is entered, then a crossing-out, a row
// clear, an explosion and a flying digit are played over its cells and a frame is saved mid-effect, with
// the scroll stick switched on; then a Survival board, whose explosion and row clear are clipped to its
// smaller grid. Between them the keyboard's board cursor and a focused pause dialog button are drawn.
// Usage: tenfold_render_effects OUT_DIR THEME(1|2)
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppResources.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/input/Keys.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/Random.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/input/ScrollSpeedControl.h"

namespace {
ICellView* Cell(int index) {
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map || index >= static_cast<int>(map->NodeList.size())) return nullptr;
    return map->NodeList[index]->Item;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR THEME\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    AppOptions options;
    options.headless = true;
    options.frames = 620;
    options.theme = std::stoi(argv[2]);
    options.lang = "en";
    options.dataDir = (std::filesystem::temp_directory_path() / "tenfold-render-effects").string();
    options.configDir = options.dataDir;
    GameContext game;  // the run; built before the host, so it goes after it
    game.UsePrefs(std::make_unique<engine::MemoryPrefsStore>());
    if (LoadGameResources(options) != 0) return 2;
    Random::Seed(7);
    engine::HeadlessHost host;
    StartGame(host, options);
    const std::string prefix = out + "/theme" + argv[2] + "_";
    bool ok = true;
    host.At(110, [](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Easy); });
    host.At(115, [](engine::HeadlessHost&) {
        UIManager* ui = UIManager::Instance();
        for (std::string name : std::vector<std::string>(ui->ShowingViews()))
            if (name != "GameUI") ui->CloseGameUI(name);
        if (auto* stick = ScrollSpeedControl::Instance()) stick->SetScrollBtnState(true);
    });
    auto play = [&host](uint64_t frame, auto fn) {
        host.At(frame, [fn](engine::HeadlessHost&) {
            if (MapEffectManager* fx = MapEffectManager::Instance()) fn(*fx);
        });
    };
    auto shot = [&](uint64_t frame, const char* name) {
        host.At(frame, [&ok, path = prefix + name + ".png"](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(path);
        });
    };
    play(200, [](MapEffectManager& fx) {
        fx.ShowXiaoChu(Cell(3), 0);
        fx.ShowXiaoChu(Cell(4), 0.1f);
    });
    shot(212, "crossing_out");
    play(260, [](MapEffectManager& fx) { fx.ShowHengPai(Cell(13)); });
    shot(272, "row_clear");
    play(320, [](MapEffectManager& fx) { fx.ShowBaoZha(Cell(20)); });
    shot(332, "explosion");
    play(370, [](MapEffectManager& fx) {
        // The digit flies in its cell's own colour of the theme, as an Easy merge flies it.
        const NumNode* from = LevelManager::Instance().CurMap->NodeList[0];
        fx.FlyNumber(from->Number(), from->Color, Cell(0), Cell(26), {});
    });
    shot(388, "flying_digit");
    auto key = [&host](uint64_t frame, engine::Key k) {
        host.At(frame, [k](engine::HeadlessHost& h) { h.Key(k); });
    };
    key(392, engine::Key::Right);  // the cursor shows on the first visible cell
    key(394, engine::Key::Down);
    key(396, engine::Key::Right);
    shot(404, "key_cursor");
    key(406, engine::Key::Escape);  // pause: the dialog's buttons take the arrows
    key(440, engine::Key::Down);
    key(442, engine::Key::Right);
    shot(448, "key_focus_dialog");
    host.At(455, [](engine::HeadlessHost&) { GameManager::Instance().BackToMenu(); });
    host.At(460, [](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Survival); });
    host.At(465, [](engine::HeadlessHost&) {
        UIManager* ui = UIManager::Instance();
        for (std::string name : std::vector<std::string>(ui->ShowingViews()))
            if (name != "GameUI") ui->CloseGameUI(name);
    });
    // A corner cell: the explosion reaches past the grid and is cut at its edge.
    play(540, [](MapEffectManager& fx) {
        fx.ShowBaoZha(Cell(0));
        fx.ShowHengPai(Cell(8));
    });
    shot(552, "survival_explosion");
    key(580, engine::Key::Up);  // on the column board the cursor walks the grid
    key(582, engine::Key::Right);
    key(584, engine::Key::Down);
    shot(592, "survival_key_cursor");
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
