// Renders the leaderboard of the real game on the headless host: the menu with its rank widget, the global
// list of a guest with pictures and flags, the friend tab's login offer (bare and with the keyboard focus
// ring on a button) and the list scrolled to its end. Usage: tenfold_render_leaderboard OUT_DIR THEME(1|2)
// LANG(en|zh|ja) [WIDTHxHEIGHT]
#include <string>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/UIManager.h"
#include "meta/UserManager.h"

namespace {
engine::Node* Find(const char* screen, const char* path) {
    engine::Node* tree = UIManager::Instance()->GetUITree(screen);
    return tree ? tree->Find(path) : nullptr;
}
void TapAt(engine::HeadlessHost& h, engine::Node* n) {
    if (!n) return;
    engine::Vec2 p = h.world().WorldToScreen(n->WorldRect().Center());
    h.Click(p.x, p.y);
}
}  // namespace

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, 440);
    if (!run) return 2;
    const std::string& prefix = run->prefix;
    engine::HeadlessHost host(run->host);
    StartGame(host, run->options);
    bool ok = true;
    auto shot = [&](const char* name) {
        return
            [&ok, &prefix, name](engine::HeadlessHost& h) { ok &= h.SaveScreenshot(prefix + name + ".png"); };
    };
    // A guest well into the second tier.
    host.At(100, [](engine::HeadlessHost&) {
        UserManager::Instance().GuestScore.SetValue(3270);
        MessageCenter::SendMessage(MessageID::USER_SCORE_CHANGE);
    });
    host.At(115, shot("menu_rank"));
    host.At(120, [](engine::HeadlessHost& h) { TapAt(h, Find("MenuUI", "Bottom/LeaderBoard")); });
    host.At(220, shot("LeaderBoardUI_global"));
    host.At(225, [](engine::HeadlessHost&) {
        if (engine::Node* list = Find("LeaderBoardUI", "Content/List"))
            if (auto* scroll = list->GetComponent<engine::ScrollRect>())
                scroll->SetVerticalNormalizedPosition(0);
    });
    host.At(320, shot("LeaderBoardUI_end"));
    host.At(325, [](engine::HeadlessHost& h) { TapAt(h, Find("LeaderBoardUI", "Content/Tabs/Friend")); });
    host.At(360, shot("LeaderBoardUI_friend"));
    host.At(362, [](engine::HeadlessHost& h) {
        h.Key(engine::Key::Tab);
        h.Key(engine::Key::Tab);
    });
    host.At(366, shot("LeaderBoardUI_focus"));
    RunGameLoop(host, run->options);
    return ok ? 0 : 1;
}
