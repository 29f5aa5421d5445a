// The two colour themes: each theme's scene, screen-template folder, picture and icon path patterns, the
// crossed-out cell colour and the cell colours. ThemeManager remembers the chosen theme, applies it, loads
// its scene at start-up and switches themes. FirstDayLaunchGame tells whether today is the first day of play.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Color.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"

struct ThemeData {
    std::string SceneName;
    std::string UIPath;
    std::string SpritePath;
    std::string IconTemplatePath;
    engine::Color InActiveColor;
    std::string TutorialTemplateName;
    std::array<engine::Color, 8> Color_Classic;
    std::array<engine::Color, 9> Color_Survival;
    // The keyboard focus ring: the theme's dark accent, standing out from the buttons and the backgrounds
    // it is drawn between (tools/palette.py's "focus").
    engine::Color FocusColor;
};

class ThemeManager : public Singleton<ThemeManager> {
    friend class Singleton<ThemeManager>;

  public:
    static constexpr const char* KEY_THEME_INDEX = "_themeIndex";
    static constexpr const char* KEY_HAS_CHOOSE_THEME = "_hasChooseTheme";
    // Binds the board objects of a freshly loaded theme scene to the level manager (the game installs it).
    static inline ContextSlot<std::function<void()>> BoardSceneBinder;
    // Runs after the binder on every theme load; the game installs the guide manager's start-up here.
    static inline ContextSlot<std::function<void()>> ThemeReadyHandler;
    // Told the theme number (1 or 2) each time a theme is applied; the analytics layer installs it.
    static inline ContextSlot<std::function<void(int)>> ThemeApplied;
    // Asked after it at the first load: true keeps the menu closed while the first launch's first-login
    // screen or tutorial is up (the game installs the guide manager's answer here).
    static inline ContextSlot<std::function<bool()>> HoldMenu;

    std::array<ThemeData, 2> ThemeNames;

    void Initialize() override;
    void LoadDefaultTheme();
    void ChangeTheme();
    // Rebuilds the current theme's scene and every screen, as a switch does, without changing the theme
    // (a new interface language).
    void ReloadTheme();
    void SetTheme(int index);
    // Offers the theme chooser once; true when it opened (and is then recorded as offered).
    bool ShowChooseTheme();
    void SetLoadPath();

    int ThemeIndex() const;
    void SetThemeIndex(int index);
    bool HasChooseTheme() const;
    const ThemeData& CurrentTheme() const { return ThemeNames[ThemeIndex()]; }
    // The tutorial board template of the current theme (the tutorial reads it).
    static inline ContextSlot<std::string> TutorialTemplateName{"Map_Tutorial"};
    // Set while a theme scene is loading.
    bool IsLoading() const { return _loading; }

    // Loads a theme scene "in the background": the scene is read on the next frame and then onLoaded runs.
    // Tests replace it to control when the load completes.
    std::function<void(const std::string& sceneName, std::function<void()> onLoaded)> SceneLoader;

  private:
    ThemeManager();
    // `frames` counts scheduler updates: 1 is the next one, which at start-up is still the first frame.
    void LoadScene(const std::string& sceneName, std::function<void()> onLoaded, uint32_t frames = 1);
    void OnSceneLoaded(bool themeChanged);
    // The switch and the reload: the loading screen, the theme applied, every screen but the loading screen
    // destroyed and the scene loaded again; then the menu and the settings screen open.
    void Rebuild(int nextIndex);
    bool _loading = false;
    // The scene a switch unloads, until it has gone (compared by address only, never used).
    const void* _leavingScene = nullptr;
    std::string _leavingSceneName;
};

class FirstDayLaunchGame {
  public:
    static constexpr const char* KEY_LAUNCH_DATE = "launchDate";
    static bool IsFirstDayLaunchGame();
    // Today's date in the long date format of the device's culture.
    static std::string TodayLongDate();
    // Forgets the value computed in this run (tests).
    static void Reset() { s_known = std::nullopt; }

  private:
    // Computed once per run.
    static inline ContextSlot<std::optional<bool>> s_known;
};
