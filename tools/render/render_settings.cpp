// Renders the settings screen (as opened, with the language list open, logged in so the logout row shows,
// and with the keyboard focus ring on a switch and on a row further down) and the theme chooser of the real
// game on the headless host, one PNG each. Usage: tenfold_render_settings OUT_DIR THEME(1|2) LANG(en|zh|ja)
// [WIDTHxHEIGHT]
#include <string>
#include <vector>

#include "RenderRun.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/UIManager.h"
#include "meta/UserManager.h"

int main(int argc, char** argv) {
    std::optional<RenderRun> run = StartRenderRun(argc, argv, -1);
    if (!run) return 2;
    AppOptions& options = run->options;
    const std::string& prefix = run->prefix;

    struct Shot {
        const char* name;    // the file's name
        const char* screen;  // the screen opened
        // What is done on the opened screen before the picture: "", "list", "login", or "focus": that
        // many Tab presses ("focus3": three) put the keyboard focus ring on a button.
        const char* prepare;
    };
    const std::vector<Shot> shots = {
        {"SettingUI", "SettingUI", ""},
        {"SettingUI_language", "SettingUI", "list"},
        {"SettingUI_login", "SettingUI", "login"},
        {"SettingUI_focus", "SettingUI", "focus2"},
        {"SettingUI_focus_row", "SettingUI", "focus6"},
        {"ChooseThemeUI", "ChooseThemeUI", ""},
        {"ChooseThemeUI_focus", "ChooseThemeUI", "focus1"},
    };
    const uint64_t start = 110, step = 90;
    options.frames = static_cast<int>(start + step * shots.size() + 30);

    engine::HeadlessHost host(run->host);
    StartGame(host, options);
    bool ok = true;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        host.At(start + step * i,
                [&s](engine::HeadlessHost&) { UIManager::Instance()->ShowGameUI(s.screen); });
        host.At(start + step * i + 5, [&s](engine::HeadlessHost& h) {
            const std::string prepare = s.prepare;
            if (prepare.rfind("focus", 0) == 0)
                for (int k = std::stoi(prepare.substr(5)); k > 0; --k) h.Key(engine::Key::Tab);
            if (prepare == "list") {
                engine::Node* list = UIManager::Instance()->GetUITree("SettingUI")->Find("LanguageList");
                if (list) list->SetActive(true);
            } else if (prepare == "login") {
                UserManager::Instance().IsLogin = true;
                MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, true);
            }
        });
        host.At(start + step * i + 60, [&ok, &prefix, &s](engine::HeadlessHost& h) {
            ok &= h.SaveScreenshot(prefix + s.name + ".png");
        });
        host.At(start + step * i + 61, [&s](engine::HeadlessHost&) {
            UserManager::Instance().IsLogin = false;
            UIManager::Instance()->CloseGameUI(s.screen);
        });
    }
    RunGameLoop(host, options);
    return ok ? 0 : 1;
}
