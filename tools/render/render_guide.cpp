// Renders the tutorial of the real game on the headless host: the overlay with the finger and the marked
// cells at every scripted merge, the free board, the tutorial's win screen, and the Easy explanation (first
// entry, before and after its close button appears, and from the menu). Usage: tenfold_render_guide OUT_DIR
// THEME(1|2) LANG(en|zh|ja) [WIDTHxHEIGHT]
#include <cstdio>
#include <string>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/Map_Tutorial.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, -1);
    if (!run) return 2;
    // This tool shows the first launch as a new player meets it.
    GuideManager::PlayFirstLaunchTutorial = true;
    const std::string& prefix = run->prefix;
    engine::HeadlessHost host(run->host);
    StartGame(host, run->options);
    bool ok = true;
    auto frames = [&host](int n) {
        for (int i = 0; i < n; ++i) host.Frame();
    };
    auto shot = [&](const std::string& name) { ok &= host.SaveScreenshot(prefix + name + ".png"); };
    auto showing = [](const char* s) { return UIManager::Instance()->IsTheUIShowing(s); };

    for (int i = 0; i < 400 && !(showing("GuideUI") && !showing("LoadingUI")); ++i) host.Frame();
    Map_Tutorial* tutorial = GuideManager::Instance().Tutorial();
    if (!tutorial) {
        std::fprintf(stderr, "render_guide: the first launch did not start the tutorial\n");
        return 1;
    }
    // Each scripted merge: half a second after the finger came (it presses the first cell), then taken as a
    // tap of both cells would take it.
    for (int merge = 0; tutorial->IsScripted() && merge < 40; ++merge) {
        frames(60 + 30);
        const std::array<int, 2> pair = *tutorial->ExpectedMerge();
        shot("GuideUI_step" + std::to_string(tutorial->StepMerge()) + "_" + std::to_string(pair[0]) + "_" +
             std::to_string(pair[1]));
        NumNode* a = tutorial->NodeList[static_cast<size_t>(pair[0])];
        NumNode* b = tutorial->NodeList[static_cast<size_t>(pair[1])];
        if (tutorial->Judge(a, b)) tutorial->Merge(a, b);
    }
    frames(90);  // the win texts slide in
    tutorial->UseTip();
    frames(30);
    shot("GuideUI_free");
    // The free board cleared pair by pair, as its hint shows them.
    for (int i = 0; i < 40 && !showing("GuideWinUI"); ++i) {
        tutorial->ClearTip();
        if (!tutorial->ShowTip() || tutorial->TipList.size() != 2) break;
        tutorial->Merge(tutorial->TipList[0], tutorial->TipList[1]);
        frames(2);
    }
    frames(40);
    shot("GuideWinUI");
    UIManager::Instance()->CloseGameUI("GuideWinUI");
    GuideManager::Instance().CloseGuide(true);
    frames(60);

    UIManager::Instance()->ShowGameUI("EasyGuideUI", {true});
    frames(40);
    shot("EasyGuideUI_first");
    frames(300);
    shot("EasyGuideUI_first_later");
    UIManager::Instance()->CloseGameUI("EasyGuideUI");
    frames(30);
    UIManager::Instance()->ShowGameUI("EasyGuideUI", {false});
    frames(40);
    shot("EasyGuideUI_menu");
    UIManager::Instance()->CloseGameUI("EasyGuideUI");
    frames(30);
    // The replay from the settings offers the skip button.
    GuideManager::Instance().ShowGuide(true);
    frames(90);
    shot("GuideUI_replay");
    return ok ? 0 : 1;
}
