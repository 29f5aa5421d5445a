// The one-time guide flags game flow asks about: the first-launch prop grant, the first-entry tips of
// Dynamic, Survival and Easy, and the bouncing add button when a hint finds nothing. The scripted tutorial
// builds on this class.
#pragma once

#include <functional>

#include "foundation/GameTypes.h"
#include "foundation/RecordItem.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"

class GuideManager : public Singleton<GuideManager> {
    friend class Singleton<GuideManager>;

  public:
    static constexpr std::string_view KEY_GUIDE = "GuideManager";

    // Runs once the first theme has loaded. On the very first launch it grants the starting props, marks
    // the launch handled and opens the first-login screen (when the account layer offers one), whose
    // closing calls FirstLoginShowGuide; without one the first launch goes on at once.
    void Initialize() override;
    bool IsFirstGuide = false;
    // Starts the scripted tutorial; the settings screen replays it with the skip button shown.
    void ShowGuide(bool showSkip);
    // Called when the first-login screen has closed: the first launch goes on to the menu.
    void FirstLoginShowGuide();
    // The first-login screen is open: the theme loader keeps the menu closed meanwhile.
    bool IsWaitingForFirstLogin() const { return _waitingForFirstLogin; }
    // Opens the first-login screen; false when there is none to show (installed by the account layer).
    static inline ContextSlot<std::function<bool()>> ShowFirstLogin;

    // Dynamic and Survival: false the first time (and marks the tip shown), true afterwards. Other modes:
    // true.
    bool IsModeGuideFinish(EGameMode mode);
    bool IsEasyModeGuideFinish() const { return _easyGuideFinish; }
    void SetEasyModeGuideFinish();
    // A hint found nothing: bounce the add button ("GUIDE_ADD_BTN_GUIDE"), every time.
    void CheckShowAddBtnGuide();
    bool IsShowingAddBtnGuide() const { return _isShowingAddBtnGuide; }

  private:
    GuideManager();
    RecordBool _dynamicGuideFinish{"_dynamicGuideFinish"};
    RecordBool _survivalGuideFinish{"_survivalGuideFinish"};
    bool _easyGuideFinish = false;
    bool _isShowingAddBtnGuide = false;
    bool _waitingForFirstLogin = false;
};
