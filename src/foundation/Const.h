// Game-wide constants: starting prop counts, board geometry, timings, sound names, sprite names and the
// cell colours (replaced by the selected theme at start-up).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Color.h"
#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"

// An item of a reward: a prop and its amount.
struct ShopDataItem {
    EPropType proptype = EPropType::Tip;
    int num = 0;
    ShopDataItem() = default;
    ShopDataItem(EPropType type, int n) : proptype(type), num(n) {}
    bool operator==(const ShopDataItem&) const = default;
};

struct Const {
    static constexpr int DefaultTipNum = 3;
    static constexpr int DefaultBoomNum = 1;
    static constexpr int DefaultUndoNum = 3;
    static constexpr int DefaultSwapNum = 2;
    static constexpr int CountPerLine = 9;
    static constexpr int DefaultScore_Classic = 8;
    static constexpr float DelayShowCloseEasyGuideBtn = 5.0f;
    static constexpr int MaxRow_Classic = 180;
    static constexpr int MaxRow_Dynamic = 100;
    static constexpr int CellWidth = 60;
    static constexpr int CellHeight = 60;
    static constexpr int NoActionTime = 30;
    static constexpr std::string_view LoginRewardsIcon = "UI_FB_reward";
    static constexpr std::string_view DailyRewardsIcon = "UI_juese_1";
    // Prefix of locally generated player ids.
    static constexpr std::string_view LOCAL_ID_PREFIX = "tenfold";

    static inline const std::vector<ShopDataItem> LoginRewards = {{EPropType::Tip, 2}, {EPropType::Undo, 1}};
    static inline const std::vector<ShopDataItem> EnterGameRewards = {{EPropType::Tip, 2},
                                                                      {EPropType::Undo, 1}};

    // The fixed Classic start board: the digits of 1 to 19.
    static inline const std::vector<int> ClassicFixedMap = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1, 2, 1,
                                                            3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9};

    // Cell colours; the theme replaces them (these are the first theme's).
    static inline ContextSlot<engine::Color> Color_InActive{engine::Color::FromHex(0xD0DEC0)};
    static inline ContextSlot<std::array<engine::Color, 8>> Color_Classic{std::array<engine::Color, 8>{
        engine::Color::FromHex(0x8E8352), engine::Color::FromHex(0x528496), engine::Color::FromHex(0xB9B15C),
        engine::Color::FromHex(0x48917F), engine::Color::FromHex(0xC06E61), engine::Color::FromHex(0x7F9A5A),
        engine::Color::FromHex(0x8D77A1), engine::Color::FromHex(0xAE6173)}};
    static inline ContextSlot<std::array<engine::Color, 9>> Color_Survival{std::array<engine::Color, 9>{
        engine::Color::FromHex(0x8E8352), engine::Color::FromHex(0x528496), engine::Color::FromHex(0xC5BC62),
        engine::Color::FromHex(0x48917F), engine::Color::FromHex(0xC06E61), engine::Color::FromHex(0x7F9A5A),
        engine::Color::FromHex(0x8D77A1), engine::Color::FromHex(0xAE6173),
        engine::Color::FromHex(0x725445)}};

    // Seconds after which a touch counts as a drag: 0 while the scroll stick is enabled, else 0.3.
    static inline ContextSlot<bool> ScrollButtonEnabled;
    static float TimeToJudgeDrag() { return ScrollButtonEnabled.get() ? 0.0f : 0.3f; }

    struct Tags {
        static constexpr std::string_view Player = "Player";
    };
    struct LayerName {
        static constexpr std::string_view Player = "Player";
    };
    struct StoreKey {
        static constexpr std::string_view Level = "Level_";
        static constexpr std::string_view ChallengeLv = "ChallengeLv_";
    };
    struct TimerConfig {
        static constexpr float Delay_ToSettlement = 3.5f;
        static constexpr float SwapSelectTimer = 0.2f;
        static constexpr float ChangeNumberTimer = 0.2f;
        static constexpr float PropEmptyWindowDelay = 0.5f;
        static constexpr float LevelWinUIShowTime = 3.0f;
    };
    struct AnimTime {
        static constexpr float DelLineDelay = 0.8f;
        static constexpr float DelLineDuration = 0.3f;
        static constexpr float MergeDelayTime = 0.1f;
    };
    struct SpriteName {
        static constexpr std::string_view DefaultHeadIcon = "defaultHead";
        static inline const std::array<std::string_view, 3> Rank = {"tu_huizhang_1", "tu_huizhang_2",
                                                                    "tu_huizhang_3"};
    };
    // Sound names: each is a file <name>.wav in the sound folder.
    struct Sound {
        static constexpr std::string_view BtnClick = "btn";
        static constexpr std::string_view Achievement = "achievement";
        static constexpr std::string_view Add_Number = "add_number";
        static constexpr std::string_view Bomb = "bomb";
        static constexpr std::string_view Hint = "hint";
        static constexpr std::string_view LoseGame = "lose";
        static constexpr std::string_view Number_delete = "number_delete";
        static constexpr std::string_view Number_delete_hang = "number_delete_hang";
        static constexpr std::string_view Pop_Window = "pop_window";
        static constexpr std::string_view StartGame = "start";
        static constexpr std::string_view Undo = "undo";
        static constexpr std::string_view WinGame = "win";
        static constexpr std::string_view Swap = "swap";

        // Every effect, preloaded at start-up.
        static inline const std::array<std::string_view, 13> AllEffectSounds = {
            BtnClick,           Achievement, Add_Number, Bomb, Hint,    LoseGame, Number_delete,
            Number_delete_hang, Pop_Window,  StartGame,  Undo, WinGame, Swap};
        // The background music tracks, in playlist position order.
        static inline const std::array<std::string_view, 5> BgmList = {"bgm_xiaoyequ", "bgm_ruge", "bgm_air",
                                                                       "bgm_cello", "bgm_axiaodiao"};
    };
    // The one support address of the game: a setting (links.json in the config folder, read at start-up);
    // this is its built-in value.
    struct MailInfo {
        static inline std::string Receiver = TENFOLD_SUPPORT_MAIL;
        static constexpr std::string_view Title = "";
        static constexpr std::string_view Content = "";
    };
    // The game's store page: a setting like the support address.
    struct StoreInfo {
        static inline std::string PageUrl = TENFOLD_STORE_URL;
    };
    // The pages behind the settings screen's terms-of-use and privacy-policy buttons: settings like the
    // store page.
    struct LegalInfo {
        static inline std::string TermsUrl = TENFOLD_TERMS_URL;
        static inline std::string PrivacyUrl = TENFOLD_PRIVACY_URL;
    };
    struct Path {
        static constexpr std::string_view LvPoint = "Templates/LvPoint/{0}";
    };
};
