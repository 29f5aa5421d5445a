// The tutorial and the one-time guides: the first launch (props granted, then the tutorial), starting and
// ending the scripted tutorial board with its overlay, the first-entry tips of Dynamic, Survival and Easy,
// and the bouncing add and refresh buttons of the game screen.
#pragma once

#include <functional>
#include <string>

#include "foundation/GameTypes.h"
#include "foundation/PrefsValue.h"
#include "foundation/RecordItem.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"

class Map_Tutorial;

class GuideManager : public Singleton<GuideManager> {
    friend class Singleton<GuideManager>;

  public:
    static constexpr std::string_view KEY_GUIDE = "GuideManager";
    static constexpr std::string_view KEY_EASY_GUIDE = "_easyGuideFinish";
    // The tutorial boards are read from here, by the theme's template name.
    static constexpr std::string_view TEMPLATE_FOLDER = "Templates/Guide/";

    // What the first launch opens before the tutorial. The accounts layer installs its first-login screen
    // here, which calls FirstLoginShowGuide when it closes; with nothing installed the tutorial starts at
    // once.
    static inline ContextSlot<std::function<void()>> FirstLaunchScreen;
    // Off for runs that start on a fresh data folder but want the menu at once (the test driver, the render
    // tools): the first launch then grants the props and goes to the menu without the tutorial.
    static inline ContextSlot<bool> PlayFirstLaunchTutorial{true};

    ~GuideManager() override;

    // Runs when a theme has loaded. On the very first launch it grants the starting props and starts the
    // first-launch tutorial (through FirstLaunchScreen); on later launches it shows the banner.
    void Initialize() override;
    // True while the first-launch tutorial is pending or running: the theme loader keeps the menu closed.
    bool IsFirstGuide = false;

    // The first-login screen closed: the tutorial starts, without a way to skip it.
    void FirstLoginShowGuide();
    // Starts the tutorial board of the current theme over the scene and opens its overlay; showSkip offers
    // the overlay's close button (the settings screen's replay).
    void ShowGuide(bool showSkip);
    // Ends the tutorial (finished or skipped): the overlay closes, the board goes and the menu opens.
    void CloseGuide(bool isFinish);
    Map_Tutorial* Tutorial() const { return _map; }
    bool IsGuideRunning() const { return _map != nullptr; }

    // Dynamic and Survival: false the first time (and marks the tip shown), true afterwards. Other modes:
    // true.
    bool IsModeGuideFinish(EGameMode mode);
    bool IsEasyModeGuideFinish() const { return _easyGuideFinish; }
    void SetEasyModeGuideFinish();

    // A hint found nothing: bounce the add button ("GUIDE_ADD_BTN_GUIDE"), every time.
    void CheckShowAddBtnGuide();
    // The add button was pressed: true when it was bouncing (the bounce stops and the guide is done).
    bool AddBtnGuideFinish();
    bool IsShowingAddBtnGuide() const { return _isShowingAddBtnGuide; }
    // The Dynamic refresh button appears: true (and it bounces) until the player has once pressed it while
    // it bounced.
    bool NeedShowRefreshBtnGuide();
    // The refresh button was pressed: true when it was bouncing (the bounce stops for good).
    bool RefreshBtnGuideFinish();
    bool IsShowingRefreshBtnGuide() const { return _isShowingRefreshBtnGuide; }

  private:
    GuideManager();
    void DestroyTutorialBoard();

    Map_Tutorial* _map = nullptr;
    std::string _sceneName;  // the scene the running tutorial board was loaded as
    int _runs = 0;
    RecordBool _dynamicGuideFinish{"_dynamicGuideFinish"};
    RecordBool _survivalGuideFinish{"_survivalGuideFinish"};
    bool _easyGuideFinish = false;
    PrefsBool _addBtnGuideFinish{"_addBtnGuideFinish", false};
    PrefsBool _refreshBtnGuideFinish{"_refreshBtnGuideFinish", false};
    bool _isShowingAddBtnGuide = false;
    bool _isShowingRefreshBtnGuide = false;
};
