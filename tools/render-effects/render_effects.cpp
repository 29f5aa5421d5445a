// Renders the board effects on the headless host: an Easy board is entered, then a crossing-out, a row
// clear, an explosion and a flying digit are played over its cells and a frame is saved mid-effect, with
// the scroll stick switched on; the effects of cells on the board's edges (corners, first and last column)
// show that they are drawn whole past the board's frame. Between them the keyboard's board cursor and a
// focused pause dialog button are drawn. Then a Survival board with an explosion and a row clear on its grid,
// and last a won Classic level and a won Dynamic board, whose sparkles play under the results.
// Usage: tenfold_render_effects OUT_DIR THEME(1|2) LANG(en|zh|ja) [WIDTHxHEIGHT]
#include <string>
#include <vector>

#include "../render/RenderRun.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/input/Keys.h"
#include "foundation/Random.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/input/ScrollSpeedControl.h"
#include "meta/NetworkCheck.h"

namespace {
ICellView* Cell(int index) {
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map || index < 0 || index >= static_cast<int>(map->NodeList.size())) return nullptr;
    return map->NodeList[index]->Item;
}

// Everything opened over the game (mode tips, the offline notice, a first win's achievement) would cover
// the board; the results of a win stay.
void CloseAllButGame() {
    UIManager* ui = UIManager::Instance();
    for (std::string name : std::vector<std::string>(ui->ShowingViews()))
        if (name != "GameUI" && name != "LevelWinUI" && name != "GameWinUI") ui->CloseGameUI(name);
}

// Deals a board of one pair and crosses it out: the board finds its win, as at the last pair of a game.
void WinBoard() {
    LevelManager::Instance().ResetCurMapFixed({5, 5});
    MapBase* map = LevelManager::Instance().CurMap;
    if (map && map->NodeList.size() == 2) map->Merge(map->NodeList[0], map->NodeList[1]);
}
}  // namespace

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 900);
    if (!run) return 2;
    const AppOptions& options = run->options;
    Random::Seed(7);
    CheckNetwork::ForceState(ENetworkForce::Online);  // no offline notice over the board
    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    const std::string& prefix = run->prefix;
    bool ok = true;
    host.At(110, [](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Easy); });
    host.At(115, [](engine::HeadlessHost&) {
        CloseAllButGame();
        if (auto* stick = ScrollSpeedControl::Instance()) stick->SetScrollBtnState(true);
    });
    auto play = [&host](uint64_t frame, auto fn) {
        host.At(frame, [fn](engine::HeadlessHost&) {
            CloseAllButGame();
            if (MapEffectManager* fx = MapEffectManager::Instance()) fn(*fx);
        });
    };
    // A dialog that opened meanwhile (the offline notice comes a moment after a mode starts) is closed a few
    // frames before a shot, so it has gone from the frame saved; the results of a win stay.
    auto shot = [&](uint64_t frame, const char* name, bool closeDialogs = true) {
        if (closeDialogs) host.At(frame - 4, [](engine::HeadlessHost&) { CloseAllButGame(); });
        host.At(frame, [&ok, path = prefix + name + ".png"](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(path);
        });
    };
    auto at = [&host](uint64_t frame, auto fn) { host.At(frame, [fn](engine::HeadlessHost&) { fn(); }); };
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
    // The board's edges: the top left corner explodes, the first row's last cell and the third row's first
    // cell are crossed out.
    play(400, [](MapEffectManager& fx) {
        fx.ShowBaoZha(Cell(0));
        fx.ShowXiaoChu(Cell(8), 0);
        fx.ShowXiaoChu(Cell(18), 0);
    });
    shot(410, "edge_effects");
    auto key = [&host](uint64_t frame, engine::Key k) {
        host.At(frame, [k](engine::HeadlessHost& h) { h.Key(k); });
    };
    key(472, engine::Key::Right);  // the cursor shows on the first visible cell
    key(474, engine::Key::Down);
    key(476, engine::Key::Right);
    shot(484, "key_cursor");
    key(486, engine::Key::Escape);  // pause: the dialog's buttons take the arrows
    key(520, engine::Key::Down);
    key(522, engine::Key::Right);
    shot(528, "key_focus_dialog", false);
    at(535, [] { GameManager::Instance().BackToMenu(); });
    at(540, [] { GameManager::Instance().SetGameMode(EGameMode::Survival); });
    at(545, [] { CloseAllButGame(); });
    // A corner cell and a row of the grid: the effects reach past the grid onto the band around it.
    play(620, [](MapEffectManager& fx) {
        fx.ShowBaoZha(Cell(0));
        fx.ShowHengPai(Cell(8));
    });
    shot(632, "survival_explosion");
    key(660, engine::Key::Up);  // on the column board the cursor walks the grid
    key(662, engine::Key::Right);
    key(664, engine::Key::Down);
    shot(672, "survival_key_cursor");
    // A won Classic level: sparkles sweep the board as the level banner comes in.
    at(680, [] { GameManager::Instance().BackToMenu(); });
    at(685, [] { GameManager::Instance().SetGameMode(EGameMode::Classic); });
    at(690, [] { CloseAllButGame(); });
    at(740, [] { WinBoard(); });
    shot(746, "win_classic");
    shot(762, "win_classic_late");
    // A won Dynamic board: the sparkles under the results dialog as it pops in.
    at(800, [] { GameManager::Instance().BackToMenu(); });
    at(805, [] { GameManager::Instance().SetGameMode(EGameMode::Dynamic); });
    at(810, [] { CloseAllButGame(); });
    at(860, [] { WinBoard(); });
    shot(867, "win_dynamic");
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
