// The one list of the game's screens. A new screen is one row here (ScreenOf<Class> once its class exists,
// PlainScreen while only its template does); its canvas, pop-in and back-key flags are read from here by
// the screen manager and the board cursor, and its template file carries the screen's name.
#include "meta/screen/ScreenTable.h"

#include "gameplay/screen/BtnSettingUI.h"
#include "gameplay/screen/ChooseLvInitUI.h"
#include "gameplay/screen/DynamicRefreshUI.h"
#include "gameplay/screen/EasyGuideUI.h"
#include "gameplay/screen/FlyPropUI.h"
#include "gameplay/screen/GameLoseUI.h"
#include "gameplay/screen/GameUI.h"
#include "gameplay/screen/GameWinUI.h"
#include "gameplay/screen/GuideUI.h"
#include "gameplay/screen/GuideWinUI.h"
#include "gameplay/screen/HintUI.h"
#include "gameplay/screen/LevelWinUI.h"
#include "gameplay/screen/LoadingUI.h"
#include "gameplay/screen/MessageBoxUI.h"
#include "gameplay/screen/ModeTipUI.h"
#include "gameplay/screen/NewClassicLoseUI.h"
#include "gameplay/screen/NoMoveTipUI.h"
#include "gameplay/screen/PauseUI.h"
#include "meta/screen/AchievementDesUI.h"
#include "meta/screen/AchievementRewardUI.h"
#include "meta/screen/AchievementTipUI.h"
#include "meta/screen/AchievementUI.h"
#include "meta/screen/BoxRewardUI.h"
#include "meta/screen/ChooseThemeUI.h"
#include "meta/screen/DailyRewardUI.h"
#include "meta/screen/DelAccountUI.h"
#include "meta/screen/DeviceLoginUI.h"
#include "meta/screen/FBBindingUI.h"
#include "meta/screen/FirstLoginUI.h"
#include "meta/screen/LeaderBoardUI.h"
#include "meta/screen/MenuUI.h"
#include "meta/screen/RateUI.h"
#include "meta/screen/RewardUI.h"
#include "meta/screen/RouletteUI.h"
#include "meta/screen/SettingUI.h"
#include "meta/screen/ShopPropAdUI.h"
#include "meta/screen/ShowADUI.h"
#include "meta/screen/StatisticsUI.h"

const ScreenTable& GameScreenTable() {
    using C = EUICanvas;
    constexpr bool Pop = true, Plain = false;
    constexpr bool Back = true, NoBack = false;
    static const ScreenTable table = {
        ScreenOf<AchievementDesUI>(C::Middle, Pop, Back),
        ScreenOf<AchievementRewardUI>(C::Top, Plain, NoBack),
        ScreenOf<AchievementTipUI>(C::Top, Plain, NoBack),
        ScreenOf<AchievementUI>(C::Bottom, Plain, Back),
        ScreenOf<BoxRewardUI>(C::Middle, Pop, Back),
        ScreenOf<BtnSettingUI>(C::Top, Plain, NoBack),
        ScreenOf<ChooseLvInitUI>(C::Middle, Pop, NoBack),
        ScreenOf<ChooseThemeUI>(C::Bottom, Pop, NoBack),
        ScreenOf<DailyRewardUI>(C::Bottom, Pop, NoBack),
        ScreenOf<DelAccountUI>(C::Top, Plain, NoBack),
        ScreenOf<DeviceLoginUI>(C::Top, Pop, NoBack),
        ScreenOf<DynamicRefreshUI>(C::Middle, Pop, Back),
        ScreenOf<EasyGuideUI>(C::Bottom, Pop, NoBack),
        ScreenOf<FBBindingUI>(C::Middle, Pop, NoBack),
        ScreenOf<FirstLoginUI>(C::Bottom, Plain, NoBack),
        ScreenOf<FlyPropUI>(C::Bottom, Plain, NoBack),
        ScreenOf<GameLoseUI>(C::Middle, Pop, NoBack),
        ScreenOf<GameUI>(C::Bottom, Plain, Back),
        ScreenOf<GameWinUI>(C::Middle, Pop, NoBack),
        ScreenOf<GuideUI>(C::Top, Plain, NoBack),
        ScreenOf<GuideWinUI>(C::Top, Pop, NoBack),
        ScreenOf<HintUI>(C::Top, Plain, NoBack),
        ScreenOf<LeaderBoardUI>(C::Bottom, Plain, Back),
        ScreenOf<LevelWinUI>(C::Bottom, Plain, NoBack),
        ScreenOf<LoadingUI>(C::Top, Plain, NoBack),
        ScreenOf<MenuUI>(C::Bottom, Plain, NoBack),
        ScreenOf<MessageBoxUI>(C::Top, Pop, NoBack),
        ScreenOf<ModeTipUI>(C::Bottom, Pop, NoBack),
        ScreenOf<NewClassicLoseUI>(C::Bottom, Plain, NoBack),
        ScreenOf<NoMoveTipUI>(C::Top, Pop, Back),
        ScreenOf<PauseUI>(C::Middle, Pop, Back),
        ScreenOf<RateUI>(C::Bottom, Pop, NoBack),
        ScreenOf<RewardUI>(C::Top, Pop, Back),
        ScreenOf<RouletteUI>(C::Middle, Pop, NoBack),
        ScreenOf<SettingUI>(C::Middle, Plain, Back),
        ScreenOf<ShopPropAdUI>(C::Bottom, Pop, Back),
        ScreenOf<ShowADUI>(C::Top, Pop, NoBack),
        ScreenOf<StatisticsUI>(C::Bottom, Plain, Back),
    };
    return table;
}

const ScreenPrepareAhead& GameScreensPreparedAhead() {
    // Kept short: everything built ahead stays in memory with its textures. The offers the menu makes as
    // it comes back (the theme chooser once, the rating prompt when due, both in the frame the menu shows)
    // and the daily reward a game start offers are built ahead only while they may come (their
    // WantedAhead), from the screens before them.
    static const ScreenPrepareAhead plan = {
        {"MenuUI",
         {"GameUI", "ModeTipUI", "MessageBoxUI", "StatisticsUI", "SettingUI", "LeaderBoardUI",
          "AchievementUI", "RouletteUI", "EasyGuideUI"}},
        // The dialogs of one mode only (the Classic run's end, the Dynamic refresh) say so themselves.
        {"GameUI",
         {"PauseUI", "GameLoseUI", "GameWinUI", "LevelWinUI", "AchievementRewardUI", "AchievementTipUI",
          "NewClassicLoseUI", "DynamicRefreshUI", "DailyRewardUI", "ChooseThemeUI", "RateUI"}},
        {"GuideUI", {"GuideWinUI", "ChooseThemeUI"}},
        {"ChooseThemeUI", {"RateUI"}},
        {"SettingUI", {"BtnSettingUI"}},
        {"AchievementUI", {"AchievementDesUI"}},
        {"DailyRewardUI", {"RewardUI"}},
        {"RouletteUI", {"RewardUI"}},
        {"LeaderBoardUI", {"FBBindingUI"}},
        {"FirstLoginUI", {"FBBindingUI", "DeviceLoginUI"}},
        {"FBBindingUI", {"DeviceLoginUI"}},
    };
    return plan;
}
