// Theme records, applying a theme to the screen manager, paths and colours, and loading or switching the
// theme scene behind the loading screen.
#include "foundation/ThemeManager.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/input/EventSystem.h"
#include "engine/platform/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/LoadingManager.h"
#include "foundation/MDebug.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"

namespace {
using engine::Color;
constexpr Color H(uint32_t hex) {
    return Color::FromHex(hex);
}
}  // namespace

ThemeManager::ThemeManager() {
    ThemeNames[0] = ThemeData{"Theme01",
                              "UI/",
                              "Image/{0}",
                              "Templates/Icon/{0}",
                              H(0xD0DEC0),
                              "Map_Tutorial",
                              {H(0x8E8352), H(0x528496), H(0xB9B15C), H(0x48917F), H(0xC06E61), H(0x7F9A5A),
                               H(0x8D77A1), H(0xAE6173)},
                              {H(0x8E8352), H(0x528496), H(0xC5BC62), H(0x48917F), H(0xC06E61), H(0x7F9A5A),
                               H(0x8D77A1), H(0xAE6173), H(0x725445)},
                              H(0x1F3B0B)};
    ThemeNames[1] = ThemeData{"Theme02",
                              "UI_pink/",
                              "Image_pink/{0}",
                              "Templates/Icon_pink/{0}",
                              H(0xEAD5D3),
                              "Map_Tutorial_pink",
                              {H(0x72AAC2), H(0xA87FB5), H(0x8DB271), H(0xD4A96E), H(0x74AAAF), H(0xCE88B8),
                               H(0xC2C373), H(0xE37468)},
                              {H(0x72AAC2), H(0xA87FB5), H(0x8DB271), H(0xD4A96E), H(0x74AAAF), H(0xCE88B8),
                               H(0xC2C373), H(0xE37468), H(0x8C89AC)},
                              H(0x6E1F40)};
}

// The two values live in the preference store; a stored index out of range reads as the first theme.
void ThemeManager::Initialize() {
    auto& prefs = engine::PrefsStore::Current();
    if (!prefs.HasKey(KEY_THEME_INDEX)) prefs.SetInt(KEY_THEME_INDEX, 0);
    if (!prefs.HasKey(KEY_HAS_CHOOSE_THEME)) prefs.SetInt(KEY_HAS_CHOOSE_THEME, 0);
}

int ThemeManager::ThemeIndex() const {
    int i = engine::PrefsStore::Current().GetInt(KEY_THEME_INDEX, 0);
    return i == 1 ? 1 : 0;
}

void ThemeManager::SetThemeIndex(int index) {
    engine::PrefsStore::Current().SetInt(KEY_THEME_INDEX, index);
}

bool ThemeManager::HasChooseTheme() const {
    return engine::PrefsStore::Current().GetInt(KEY_HAS_CHOOSE_THEME, 0) != 0;
}

void ThemeManager::SetLoadPath() {
    const ThemeData& t = CurrentTheme();
    if (UIManager* ui = UIManager::Instance()) ui->SetUITemplatePath(t.UIPath);
    CommonFunction::SpritePath = t.SpritePath;
    CommonFunction::IconTemplatePath = t.IconTemplatePath;
    Const::Color_InActive = t.InActiveColor;
    TutorialTemplateName = t.TutorialTemplateName;
    if (ThemeApplied) ThemeApplied(ThemeIndex() + 1);
    Const::Color_Classic = t.Color_Classic;
    Const::Color_Survival = t.Color_Survival;
    if (engine::EventSystem* input = CommonFunction::Input) input->focus().frameColor = t.FocusColor;
}

void ThemeManager::LoadScene(const std::string& sceneName, std::function<void()> onLoaded, uint32_t frames) {
    if (SceneLoader) {
        SceneLoader(sceneName, std::move(onLoaded));
        return;
    }
    Scheduler::Instance().AddFrame(
        frames, false, OnScheduler(this, "ThemeManager.load." + sceneName, [this, sceneName, onLoaded] {
            std::string relative = "Scenes/" + sceneName + ".json";
            engine::World* world = engine::World::Current();
            // The scene being replaced goes at the end of a frame; until it has gone its board objects
            // would be found instead of the new ones, so the load waits for it.
            if (world && _leavingScene && world->GetScene(_leavingSceneName) == _leavingScene) {
                LoadScene(sceneName, onLoaded);
                return;
            }
            _leavingScene = nullptr;
            if (world && Resources::Exists(relative))
                world->LoadScene(Resources::Path(relative), true, sceneName);
            else
                MDebug::LogError(relative + ": theme scene missing; the boards have no scene objects");
            onLoaded();
        }));
}

// The loading screen is built from the theme's own folder: the paths are set before it opens.
void ThemeManager::LoadDefaultTheme() {
    SetLoadPath();
    if (LoadingManager* loading = LoadingManager::Instance()) loading->ShowLoading();
    _loading = true;
    // Start-up runs within the first frame: the scene, the menu and its pictures wait for the second, so
    // the window's first frame is the loading screen alone and appears that much sooner.
    LoadScene(
        CurrentTheme().SceneName, [this] { OnSceneLoaded(false); }, 2);
}

void ThemeManager::ChangeTheme() {
    Rebuild((ThemeIndex() + 1) % 2);
}

void ThemeManager::ReloadTheme() {
    Rebuild(ThemeIndex());
}

void ThemeManager::Rebuild(int nextIndex) {
    std::string oldScene = CurrentTheme().SceneName;
    SetThemeIndex(nextIndex);
    SetLoadPath();
    // Every screen goes, the loading screen too: it opens again at once from the new theme's folder.
    if (UIManager* ui = UIManager::Instance()) ui->DestroyAllGameUI_Except(std::string());
    if (LoadingManager* loading = LoadingManager::Instance()) loading->ShowLoading();
    if (engine::World* world = engine::World::Current()) {
        _leavingScene = world->GetScene(oldScene);
        _leavingSceneName = oldScene;
        world->UnloadScene(oldScene);
    }
    _loading = true;
    LoadScene(CurrentTheme().SceneName, [this] { OnSceneLoaded(true); });
}

void ThemeManager::OnSceneLoaded(bool themeChanged) {
    _loading = false;
    if (LoadingManager* loading = LoadingManager::Instance()) loading->CloseLoading();
    // A window wider than the portrait layout shows the theme's background colour beside it.
    if (engine::World* world = engine::World::Current()) {
        engine::Node* bg = world->Find("/ThemeBG/BG");
        if (auto* img = bg ? bg->GetComponent<engine::Image>() : nullptr)
            world->SetBackgroundColor(img->color());
    }
    // The boards bind to the new scene's objects, then the guide manager runs its first-launch step; the
    // menu opens unless that step started the first-launch tutorial.
    if (BoardSceneBinder) BoardSceneBinder();
    if (ThemeReadyHandler) ThemeReadyHandler();
    const bool held = !themeChanged && HoldMenu && HoldMenu();
    if (!held) ScreenCalls::ShowUI("MenuUI");
    if (themeChanged) ScreenCalls::ShowUI("SettingUI");
}

void ThemeManager::SetTheme(int index) {
    if (index != ThemeIndex()) ChangeTheme();
}

bool ThemeManager::ShowChooseTheme() {
    if (HasChooseTheme()) return false;
    // Offered only once it was seen: a chooser that could not open is offered again next time.
    if (!ScreenCalls::ShowUI("ChooseThemeUI")) return false;
    engine::PrefsStore::Current().SetInt(KEY_HAS_CHOOSE_THEME, 1);
    return true;
}

std::string FirstDayLaunchGame::TodayLongDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown device locale falls back to the classic one.
    }
    out << std::put_time(&local, "%A, %x");
    return out.str();
}

bool FirstDayLaunchGame::IsFirstDayLaunchGame() {
    if (const std::optional<bool>& known = s_known.get()) return *known;
    auto& prefs = engine::PrefsStore::Current();
    std::string today = TodayLongDate();
    if (!prefs.HasKey(KEY_LAUNCH_DATE)) prefs.SetString(KEY_LAUNCH_DATE, today);
    const bool first = prefs.GetString(KEY_LAUNCH_DATE) == today;
    s_known = first;
    return first;
}
