// Analytics: the one place the game reports usage. Every event, user property and level or prop report
// goes to the installed platform (on the desktop the local events file; without one, nothing is sent).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameTypes.h"
#include "foundation/Singleton.h"
#include "meta/AnalyticsPlatform.h"

// The fixed parameter texts of the reports.
struct AnalyticsParamsStr {
    struct RewardState {
        static constexpr std::string_view BtnShow = "ads_RVbutton_show";
        static constexpr std::string_view BtnClick = "ads_RVbutton_click";
        static constexpr std::string_view VideoShow = "ads_RV_show";
        static constexpr std::string_view VideoComplete = "ads_RV_complete";
    };
    struct UIType {
        static constexpr std::string_view Statistics = "statistics";
        static constexpr std::string_view Achievement = "achievement";
        static constexpr std::string_view Home = "home";
    };
    struct PropGetWay {
        static constexpr std::string_view Ads = "ads";
        static constexpr std::string_view Get = "get";
    };
    struct PropGetLocation {
        static constexpr std::string_view Achievement = "achievement_{0}";
        static constexpr std::string_view Ingame = "ingame_{0}";
        static constexpr std::string_view IngameLevelWin = "ingame_levelwin";
        static constexpr std::string_view Progressbar = "progressbar";
        static constexpr std::string_view VideoPack = "video_pack";
        static constexpr std::string_view GiftPack = "giftpack";
        static constexpr std::string_view DailyReward = "dailyreward";
        static constexpr std::string_view Login = "login";
        static constexpr std::string_view GameBeginning = "gamebeginning";
        static constexpr std::string_view Wheel = "wheel";
    };
    struct PropName {
        static constexpr std::string_view Hint = "Hint";
        static constexpr std::string_view Bomb = "Bomb";
        static constexpr std::string_view Undo = "Undo";
        static constexpr std::string_view Swap = "Swap";
    };
    struct GameModeName {
        static constexpr std::string_view Classic = "Classic";
        static constexpr std::string_view Dynamic = "Dynamic";
        static constexpr std::string_view Survival = "Survival";
        static constexpr std::string_view Casual = "Casual";
        // Easy reports as "Casual"; every other mode by its own name.
        static std::string_view GetModeName(EGameMode mode) {
            return mode == EGameMode::Easy ? Casual : ToString(mode);
        }
    };
    struct RewardVideoScene {
        static constexpr std::string_view GameHints = "Game{0}_RV_Hints";
        static constexpr std::string_view GameBombs = "Game{0}_RV_Bombs";
        static constexpr std::string_view GameUndo = "Game{0}_RV_Undo";
        static constexpr std::string_view ShopSwap = "Shop_RV_Swap";
        static constexpr std::string_view SurvivalRevival = "Survival_Revival";
        static constexpr std::string_view DynamicRefresh = "Dynamic_Refresh";
        static constexpr std::string_view DailyRewardAd = "DailyReward_ad";
    };
    struct InterstitialScene {
        static constexpr std::string_view LevelFail = "level_fail";
        static constexpr std::string_view ReturnHome = "return_home";
        static constexpr std::string_view Restart = "restart";
        static constexpr std::string_view PauseContinue = "pause_continue";
        static constexpr std::string_view InteractiveAds = "interactive_ads";
    };
    struct LoginScene {
        static constexpr std::string_view FirstOpen = "first_open";
        static constexpr std::string_view LeaderBoard = "leader_board";
        static constexpr std::string_view GuestGuide = "guest_guide";
    };
    struct WheelLocation {
        static constexpr std::string_view IngameClick = "ingame_click";
    };
};

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
  public:
    // Null installs the platform that sends nothing.
    void SetPlatform(std::unique_ptr<IAnalyticsPlatform> platform);
    IAnalyticsPlatform& Platform() { return *_platform; }

    // "onLevelEnter", "onLevelWin", "onLevelFailed" with the level id and the mode's name.
    void OnLevelEnter(EGameMode mode);
    void OnLevelWin(EGameMode mode, int timer);
    void OnLevelFailed(EGameMode mode, int timer);
    // "default" for every mode but Classic, whose random-board run is "set_random".
    static std::string_view GetLevelID(EGameMode mode);
    int CurrentLevelCount() const { return _current_level_count; }

    // "level_finish", "level_fail", "level_out" of the level-based Classic run.
    void SendLevelEvent(std::string_view eventName, int levelId, int finishTime);
    // The player left a game for the menu.
    void LevelQuit(EGameMode mode);
    // The player restarted a game from the pause dialog, after this many seconds on the board.
    void LevelRetry(EGameMode mode, int timer);
    // An event without parameters (an achievement's completion, "finish_tutorial").
    void SendEvent(std::string_view eventName);
    // An event with key, value, key, value, ... parameters.
    void SendEvent(std::string_view eventName, const std::vector<std::string>& pairs);
    // A screen was shown: "ui_screen_{0}" with the screen's analytics name ("home", "statistics").
    void SendScreenEvent(std::string_view screen);
    // Lifetime use count of a prop after a use (the "consume_{0}..." milestones).
    void UsePropCount(EPropType type, int count);
    // A prop used: its analytics name ("Hint", "Bomb", "Undo", "Swap"), amount, mode, count now held.
    void PropConsum(std::string_view propName, int num, EGameMode mode, int count);
    // "progressbar_click": the reward-box progress was tapped, with where ("in_game").
    void ProgressbarClick(std::string_view location);
    // "progressbar_complete": today's rewarded videos reached the gift box's target.
    void ProgressbarComplete();
    // "turngift_click" with the wheel offer's English name, and "wheel_click" with where it was pressed.
    void TurnGiftClick(std::string_view name);
    void WheelClick(std::string_view location);
    // Props granted: the prop's type name, amount, how and where they came from, count now held.
    void PropObtain(std::string_view propType, int num, std::string_view way, std::string_view location,
                    int count);
    // A user property ("login_rank", "guest_rank", "skin").
    void SetUserProperty(std::string_view name, std::string_view value);
    // "onGuideClick": a scripted step of the first-launch tutorial was played (1 for the first).
    void GuideStep(int step);
    // A rewarded button was shown or pressed ("onRVButtonShow", "onRVButtonClick").
    void RewardButton(std::string_view report, std::string_view placement);

  private:
    std::unique_ptr<IAnalyticsPlatform> _platform = std::make_unique<AnalyticsPlatform_None>();
    int _current_level_count = 0;
};
