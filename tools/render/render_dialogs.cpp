// Renders every dialog of the game screen, the main menu, the statistics screen and the rating prompt of the
// real game on the headless host, one PNG each and one with the keyboard focus ring on the first button.
// Usage: tenfold_render_dialogs OUT_DIR THEME(1|2) LANG(en|zh|ja)
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "foundation/GameTypes.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/UIManager.h"
#include "meta/UserSDK.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, -1);  // the frame count follows the shots
    if (!run) return 2;
    AppOptions& options = run->options;
    const std::string& prefix = run->prefix;

    // The digits left on a lost Classic board: a few crossed out, in two colours.
    std::vector<std::unique_ptr<NumNode>> owned;
    std::vector<NumNode*> nodes;
    const int digits[] = {1, 9, 3, 7, 5, 5, 2, 8, 4, 6, 1, 1, 3, 2, 9, 4, 7, 6, 8, 2, 5, 3, 9, 1, 7};
    for (int i = 0; i < 25; ++i) {
        owned.push_back(std::make_unique<NumNode>());
        NumNode* n = owned.back().get();
        n->Init({i / 9, i % 9}, digits[i], i % 4 != 1);
        n->Color = i % 3 == 0 ? engine::Color{0.85f, 0.45f, 0.25f, 1} : engine::Color{0.25f, 0.45f, 0.7f, 1};
        nodes.push_back(n);
    }

    // An achievement in progress for the achievement screens.
    const AchievementData* pairs = ConfigManger::Instance().AchievementData->GetData(1002);
    // The reward screens: the gift box's offer in the reward dialog, and the richest daily reward.
    const ShopData* box = ConfigManger::Instance().ShopData->GetData(40);
    const DailyRewardData* day = ConfigManger::Instance().DailyRewardData->GetData(7);

    struct Shot {
        const char* name;
        UIParams args;
    };
    const std::vector<Shot> shots = {
        {"GameWinUI", {std::string("0:12:34"), std::string("1280")}},
        {"GameLoseUI", {std::string("0:08:05"), std::string("640")}},
        {"NewClassicLoseUI", {2450, true, nodes}},
        {"LevelWinUI", {}},
        {"PauseUI", {}},
        {"NoMoveTipUI", {}},
        {"DynamicRefreshUI", {3}},
        {"ModeTipUI", {EGameMode::Classic}},
        {"ModeTipUI", {EGameMode::Dynamic}},
        {"ModeTipUI", {EGameMode::Survival}},
        {"ModeTipUI", {EGameMode::Easy}},
        {"ChooseLvInitUI", {}},
        {"StatisticsUI", {}},
        {"RateUI", {}},
        {"AchievementUI", {}},
        {"AchievementDesUI", {pairs}},
        {"AchievementRewardUI", {pairs}},
        {"AchievementTipUI", {pairs}},
        {"RewardUI", {box}},
        {"DailyRewardUI", {day}},
        {"RouletteUI", {}},
        {"BoxRewardUI", {}},
        {"FirstLoginUI", {}},
        {"FBBindingUI", {}},
        {"DeviceLoginUI", {}},
        {"DelAccountUI", {}},
        // Last: opened outside a game it closes the menu and leaves the board shown.
        {"BtnSettingUI", {false}},
    };
    // Each screen: opened, photographed once its animations have settled, then closed.
    const uint64_t start = 110, step = 150;
    options.frames = start + step * shots.size() + 30;

    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    host.At(start - 10, [&](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + "MenuUI.png"); });
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        std::string file = prefix + s.name;
        if (std::string(s.name) == "ModeTipUI")
            file += "_" + std::to_string(static_cast<int>(UIParam<EGameMode>(s.args, 0)));
        host.At(start + step * i, [&s](engine::HeadlessHost&) {
            if (std::string(s.name) == "DeviceLoginUI") {
                // A login waiting for the player, as the service hands it out.
                DeviceLogin login;
                login.Step = EDeviceLoginStep::WaitingForPlayer;
                login.UserCode = "WDJB-MJHT";
                login.VerificationUrl = "https://social.example.com/device";
                login.ExpiresAt = UserSDK::Instance().Now() + 299;
                UserSDK::Instance().ShowDeviceLogin(login);
            }
            UIManager::Instance()->ShowGameUI(s.name, s.args);
        });
        host.At(start + step * i + 120, [&ok, file](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(file + ".png");
            h.Key(engine::Key::Tab);  // the keyboard focus ring on the dialog's first button
        });
        host.At(start + step * i + 124,
                [&ok, file](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(file + "_focus.png"); });
        host.At(start + step * i + 125,
                [&s](engine::HeadlessHost&) { UIManager::Instance()->CloseGameUI(s.name); });
    }
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
