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

    // Opens the first-login screen; false when there is none to show (installed by the account layer). That
    // screen calls FirstLoginShowGuide when it closes.
    static inline ContextSlot<std::function<bool()>> ShowFirstLogin;
    // Off for runs that start on a fresh data folder but want the menu at once (the test driver, the render
    // tools): the first launch then grants the props and goes to the menu without the tutorial.
    static inline ContextSlot<bool> PlayFirstLaunchTutorial{true};

    ~GuideManager() override;

    // Runs when a theme has loaded. On the very first launch it grants the starting props and opens the
    // first-login screen when the account layer offers one, or else starts the first-launch tutorial; on
    // later launches it shows the banner.
    void Initialize() override;
    // True while the first launch's first-login screen or tutorial is up: the theme loader keeps the menu
    // closed.
    bool IsFirstGuide = false;
    // The first-login screen is open.
    bool IsWaitingForFirstLogin() const { return _waitingForFirstLogin; }

    // The first-login screen closed: the tutorial starts, without a way to skip it.
    void FirstLoginShowGuide();
    // Starts the tutorial board of the current theme over the scene and opens its overlay; showSkip offers
    // the overlay's close button (the settings screen's replay). False (logged) when it cannot start.
    bool ShowGuide(bool showSkip);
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
    // The first launch goes on after the first-login screen, or without one: the tutorial, or (when it is
    // off or cannot start) the menu, opened here when nobody else opens it.
    void StartFirstLaunchTutorial(bool openMenu);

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
    bool _waitingForFirstLogin = false;
};
