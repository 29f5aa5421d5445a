// The one-time guide flags game flow asks about: the first-launch prop grant, the first-entry tips of
// Dynamic, Survival and Easy, and the bouncing add button when a hint finds nothing. The scripted tutorial
// builds on this class.
#pragma once

#include "foundation/GameTypes.h"
#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"

class GuideManager : public Singleton<GuideManager> {
    friend class Singleton<GuideManager>;

  public:
    static constexpr std::string_view KEY_GUIDE = "GuideManager";

    // Runs once the first theme has loaded. On the very first launch it grants the starting props and marks
    // the launch handled; it opens no screen.
    void Initialize() override;
    bool IsFirstGuide = false;
    // Starts the scripted tutorial; the settings screen replays it with the skip button shown.
    void ShowGuide(bool showSkip);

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
};
