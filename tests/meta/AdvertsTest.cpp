// Adverts: the rewarded buttons (daily allowance across midnight, the advert that must match the button,
// the desktop's at-once grant), the interstitial gate with its notice, the interactive interstitial's
// counters, the revive and refresh offers, the prop offer dialog, and the native bridge's answers.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "board/LevelManager.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/PlayerData.h"
#include "meta/AdsController.h"
#include "meta/GameADManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/InteractiveInterstitialVideo.h"
#include "meta/OverseaSdkTools.h"
#include "meta/RemoteConfigManager.h"
#include "meta/RemoteConfigSDK.h"
#include "meta/screen/ShopPropAdUI.h"
#include "support/ResourceTree.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

// Keeps every report: its name and its key, value pairs.
struct RecordingAnalytics : IAnalyticsPlatform {
    // Pairs is one flat list, key then value, so an event with a single pair has two entries and
    // its value sits at index 1.
    struct Event {
        std::string name;
        std::vector<std::string> pairs;
    };
    // The list belongs to the test and is only referred to here, because the recorder itself is
    // handed over to GameAnalyticsManager and the test reads the list directly.
    std::vector<Event>& out;
    explicit RecordingAnalytics(std::vector<Event>& o) : out(o) {}
    void Initialize() override {}
    // An event without parameters is stored with empty pairs, so Reported() passes it over.
    void SendEvent(std::string_view id) override { out.push_back({std::string(id), {}}); }
    void SendMapEvent(std::string_view id, const std::vector<std::string>& pairs) override {
        out.push_back({std::string(id), pairs});
    }
};

// A native side with a real advertising service: it says what is ready and keeps what it was asked;
// the test plays its answers.
struct FakeNative : INativeSdk {
    // Both flags may be changed in the middle of a test through a raw pointer to the fake; they
    // are read again at each CallBool.
    bool rewardReady = true;
    bool interstitialReady = true;
    std::vector<std::string>& calls;
    explicit FakeNative(std::vector<std::string>& c) : calls(c) {}
    void Call(std::string_view method, const std::vector<std::string>& args) override {
        // Only the first argument is kept, joined by a space, as in "showRewardVideoAd
        // Survival_Revival"; further arguments are dropped.
        calls.push_back(std::string(method) + (args.empty() ? "" : " " + args.front()));
    }
    bool CallBool(std::string_view method) override {
        // Anything other than "hasRewardVideoAd" gets the interstitial's flag, so a new yes or no
        // question to the native side needs its own branch here.
        return method == "hasRewardVideoAd" ? rewardReady : interstitialReady;
    }
    std::string CallString(std::string_view, std::string_view) override { return {}; }
    double CallDouble(std::string_view, std::string_view) override { return 0; }
    std::int64_t CallLong(std::string_view, std::string_view) override { return 0; }
    // With true here a press plays an advert and the reward waits for the message
    // onAdRewardVideoFinish; the desktop's own native side grants a frame after the press instead.
    bool HasAdvertService() const override { return true; }
};

// A moment of the local calendar.
std::chrono::system_clock::time_point Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // The calendar struct counts years from 1900 and months from 0, so December 2026 is stored as
    // 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies on that date; a fixed 0
    // could move a summer moment by an hour.
    t.tm_isdst = -1;
    // mktime reads the fields as local time, so the midnight steps of the tests fall on midnight
    // in whatever time zone they run.
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Two clocks are at work here: the engine's time drives the interstitial gap, frames and
// animations, while the member now stands for the calendar that the daily allowance is counted by.
// The tests run with the desktop's native side unless they put in a FakeNative, and they read what
// happened from events and hints.
class AdvertsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::SetTime(1000);
        ui = testsupport::StartShippedScreens();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so no
        // test runs with a null ui.
        ASSERT_NE(ui, nullptr);
        RemoteConfigManager::Instance().Initialize();
        PlayerData::Instance().Initialize();
        GameAnalyticsManager::Instance().SetPlatform(std::make_unique<RecordingAnalytics>(events));
        // Hints are collected as plain text, so a test can compare them with the localized row
        // from Text().
        CommonFunction::ShowHintHandler = [this](const std::string& s) { hints.push_back(s); };
        GameADManager::Instance().Initialize();
        AdsController::Instance().Initialize();
        // The lambda reads the member at each call, so assigning to now is enough to move the
        // calendar for a controller already running.
        AdsController::Instance().SetClock([this] { return now; });
        button = MakeButton("Watch");
    }

    // The button hangs under /Main, which the scene must already hold, and has no screen of its
    // own, so a test can register it with any placement.
    UIButton* MakeButton(const char* name) {
        engine::Node* n = fx.world->Find("/Main")->CreateChild(name);
        return n->AddComponent<UIButton>();
    }
    // The click is invoked directly, without pointer input, so nothing here checks whether the
    // button is visible or can be reached.
    void Press(UIButton* b) { b->onClick.Invoke(); }
    std::string Text(int id) { return ConfigManger::Instance().GetTextContent(id); }
    // Counts events with exactly one pair whose value is the placement; the key is not compared,
    // and events with more pairs, such as onLevelEnter, never match.
    int Reported(std::string_view name, std::string_view placement) const {
        int n = 0;
        for (const auto& e : events)
            if (e.name == name && e.pairs.size() == 2 && e.pairs[1] == placement) ++n;
        return n;
    }
    // Gives null both when the screen has no tree yet and when the path is not in it.
    engine::Node* El(const char* screen, const char* path) {
        engine::Node* tree = ui->GetUITree(screen);
        return tree ? tree->Find(path) : nullptr;
    }
    // A missing node gives "<missing>" so that the comparison fails readably, but a node that is
    // found must carry a Text component.
    std::string TextOf(const char* screen, const char* path) {
        engine::Node* n = El(screen, path);
        return n ? n->GetComponent<engine::Text>()->text() : "<missing>";
    }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
    std::vector<RecordingAnalytics::Event> events;
    std::vector<std::string> hints;
    // Two minutes before midnight, so the allowance test can reach both the last second of the day
    // and the next day in small steps.
    std::chrono::system_clock::time_point now = Local(2026, 12, 24, 23, 58, 0);
    UIButton* button = nullptr;
};

TEST_F(AdvertsTest, DailyAllowanceEndsWithTheLimitHintAndStartsAgainAfterLocalMidnight) {
    AdsController& ads = AdsController::Instance();
    int rewards = 0;
    // The action and the placement are bound to the button here; from then on a plain press goes
    // through the controller.
    RewardBtnInfo* info = ads.RegisterBtn(
        button, [&rewards] { ++rewards; }, "DailyReward_ad");
    ASSERT_NE(info, nullptr);
    std::vector<int> counted;
    ads.OnRewardCounted.push_back(
        Callback<int>(this, "counted", [&counted](int n) { counted.push_back(n); }));

    // The desktop grants at once: each press rewards one frame later and counts for today.
    for (int i = 1; i <= 5; ++i) {
        Press(button);
        // On the third press, for example, the count is still 2 here and becomes 3 after the frame
        // below.
        EXPECT_EQ(rewards, i - 1) << "the reward waits a frame";
        fx.Frame();
        EXPECT_EQ(rewards, i);
    }
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 4, 5}));
    // This stays at 5 after the refused press further down, so a click is reported only when the
    // allowance lets it through.
    EXPECT_EQ(Reported("onRVButtonClick", "DailyReward_ad"), 5);
    EXPECT_TRUE(ads.IsRewardedLimitReached());

    // The sixth press of the day: the hint, no advert, no reward.
    Press(button);
    // One frame more than a reward needs, so that a wrongly granted one would have arrived before
    // the check.
    fx.Frame(2);
    EXPECT_EQ(rewards, 5);
    EXPECT_EQ(hints, std::vector<std::string>{Text(AdsController::LIMIT_TEXT_ID)});
    EXPECT_EQ(Reported("onRVButtonClick", "DailyReward_ad"), 5);

    // Still the same day a minute before midnight; past it, the game still running, the count starts again.
    now = Local(2026, 12, 24, 23, 59, 59);
    EXPECT_TRUE(ads.IsRewardedLimitReached());
    now = Local(2026, 12, 25, 0, 0, 1);
    // No frame runs between moving the clock and this check: the day is compared when the count is
    // asked for, not by a timer at midnight.
    EXPECT_EQ(ads.TodayRewardedCount(), 0);
    Press(button);
    fx.Frame();
    EXPECT_EQ(rewards, 6);
    EXPECT_EQ(ads.TodayRewardedCount(), 1);

    // A clock put back to an earlier day is another day too.
    now = Local(2026, 12, 20, 12, 0, 0);
    // The count was 1 a moment ago, so any different date clears it, not just a later one.
    EXPECT_EQ(ads.TodayRewardedCount(), 0);
}

TEST_F(AdvertsTest, TheDailyLimitIsARemoteValue) {
    testsupport::TempDir dir;
    const auto file = dir.path / "remote_config.json";
    // The stream is a temporary that closes at the end of this statement, so the text is fully on
    // disk before LoadFile reads it.
    std::ofstream(file) << R"({"RewardedVideo_limit": 2})";
    RemoteConfigSDK::Instance().LoadFile(file);
    AdsController& ads = AdsController::Instance();
    EXPECT_EQ(ads.RewardedLimit(), 5) << "not fetched before the native side is ready";
    OverseaSdkTools::Instance().Initialize();  // the desktop's native side is ready at once
    EXPECT_EQ(ads.RewardedLimit(), 2);
    // Counts a watched advert without a button. With a limit of 2 the first leaves one over and
    // the second reaches it, so the limit is met at count equal to limit.
    ads.CountRewardWatched();
    EXPECT_FALSE(ads.IsRewardedLimitReached());
    ads.CountRewardWatched();
    EXPECT_TRUE(ads.IsRewardedLimitReached());
}

TEST_F(AdvertsTest, AWatchedAdvertRewardsOnlyTheButtonOfItsPlacement) {
    std::vector<std::string> calls;
    auto native = std::make_unique<FakeNative>(calls);
    // The raw pointer is taken before ownership moves to OverseaSdkTools, because the unique_ptr
    // is empty afterwards and the test still has to change the flags.
    FakeNative* fake = native.get();
    OverseaSdkTools::Instance().SetNative(std::move(native));
    AdsController& ads = AdsController::Instance();
    UIButton* revive = MakeButton("Revive");
    int revived = 0, refreshed = 0;
    RewardBtnInfo* reviveInfo = ads.RegisterBtn(
        revive, [&revived] { ++revived; }, "Survival_Revival");
    RewardBtnInfo* refreshInfo = ads.RegisterBtn(
        button, [&refreshed] { ++refreshed; }, "Dynamic_Refresh");
    // Registering again keeps the first entry.
    EXPECT_EQ(ads.RegisterBtn(
                  button, [] {}, "other"),
              refreshInfo);
    EXPECT_EQ(refreshInfo->Placement(), "Dynamic_Refresh");

    // Both buttons are now waiting at once, and the later press replaces the current scene, which
    // decides who is rewarded.
    Press(revive);
    Press(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"showRewardVideoAd Survival_Revival",
                                               "showRewardVideoAd Dynamic_Refresh"}));
    EXPECT_TRUE(reviveInfo->WaitsForAdvert());
    EXPECT_EQ(GameADManager::Instance().CurShowRewardVideoScene(), "Dynamic_Refresh");
    // Nothing until the native side says the advert was watched; a closed-early advert never does.
    fx.Frame(3);
    EXPECT_EQ(refreshed + revived, 0);

    // The message carries no placement, so the reward goes to the button whose placement equals
    // the current scene. Both stop waiting, but just one advert is counted for the day.
    OverseaSdkTools::Instance().OnNativeMessage("onAdRewardVideoFinish", "");
    fx.Frame();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(revived, 0);
    EXPECT_FALSE(reviveInfo->WaitsForAdvert()) << "every button lets the notification go";
    EXPECT_EQ(ads.TodayRewardedCount(), 1);

    // No advert ready: hint 4104 and nothing played.
    fake->rewardReady = false;
    Press(button);
    EXPECT_EQ(hints, std::vector<std::string>{Text(GameADManager::NO_VIDEO_TEXT_ID)});
    EXPECT_EQ(calls.size(), 2u);
    // And the button is hidden while none is ready.
    refreshInfo->Show();
    EXPECT_FALSE(button->node()->activeSelf());
    EXPECT_EQ(Reported("onRVButtonShow", "Dynamic_Refresh"), 1);
}

// A request first passes the gate, then opens the notice ShowADUI, and only when that has run does
// the native side get the call. The minute is measured from the close message, not from the moment
// the advert was asked for.
TEST_F(AdvertsTest, InterstitialGateWaitsAMinuteAfterTheLastCloseAndAnnouncesEachAdvert) {
    std::vector<std::string> calls;
    auto native = std::make_unique<FakeNative>(calls);
    FakeNative* fake = native.get();
    OverseaSdkTools::Instance().SetNative(std::move(native));
    AdsController& ads = AdsController::Instance();

    ads.ShowInterstitialVideoAd("level_fail");
    ASSERT_TRUE(ui->IsTheUIShowing("ShowADUI"));
    EXPECT_TRUE(calls.empty()) << "the notice comes first";
    // The notice is still up at 1.9 s and has gone by 2.5 s in all, so its length lies between the
    // two.
    fx.Seconds(1.9f);
    EXPECT_TRUE(calls.empty());
    fx.Seconds(0.6f);
    EXPECT_FALSE(ui->IsTheUIShowing("ShowADUI"));
    EXPECT_EQ(calls, std::vector<std::string>{"showInterstitialAd level_fail"});
    EXPECT_EQ(ads.InterstitialShownCount(), 1);

    // Taken before the message; no frame passes in between, so the stored close time must be this
    // very value.
    const float closed = engine::Time::time();
    OverseaSdkTools::Instance().OnNativeMessage("onAdInterstitialClose", "");
    EXPECT_FLOAT_EQ(ads.LastInterstitialTime(), closed);

    struct Case {
        float after;  // seconds after the close
        bool ready;
        bool shown;
    };
    // The gap has to be longer than 60 s: exactly 60 is refused and 61 passes if an advert is
    // ready. The case that opens the notice stands last, since an open notice would spoil the
    // check of a case after it.
    const Case cases[] = {{30, true, false}, {60, true, false}, {61, false, false}, {61, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Set from the close time rather than added up, so each case has its own gap whatever ran
        // before.
        engine::Time::SetTime(closed + c.after);
        fake->interstitialReady = c.ready;
        ads.ShowInterstitialVideoAd("pause_continue");
        EXPECT_EQ(ui->IsTheUIShowing("ShowADUI"), c.shown);
        // Still 1 even when the notice has just opened: asking does not raise the count, as the
        // advert itself comes after the notice.
        EXPECT_EQ(ads.InterstitialShownCount(), 1);
    }
}

TEST_F(AdvertsTest, DesktopHasNoInterstitialSoTheGateLogsThePlacement) {
    // The capture has to exist before the call whose log it counts.
    LogCapture log;
    AdsController::Instance().ShowInterstitialVideoAd("return_home");
    EXPECT_FALSE(ui->IsTheUIShowing("ShowADUI"));
    EXPECT_EQ(log.Count("interstitial return_home: none ready"), 1);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(AdvertsTest, InteractiveInterstitialOffersOnAddOnceTheCounterLessTheMergesReachesTheLimit) {
    struct Case {
        int merges;
        int seconds;
        bool offered;
    };
    // Each merge takes 2 s off the counter, at most 60, and 120 must be left. One merge at 121 s
    // leaves 119 and no offer, at 122 s it leaves 120 and an offer; 100 merges count as 60, so 180
    // s are needed.
    const Case cases[] = {
        {0, 119, false},   {0, 120, true},   {1, 121, false},  {1, 122, true},
        {100, 179, false}, {100, 180, true}, {30, 179, false}, {30, 180, true},  // 30 merges reach the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.merges << " merges, " << c.seconds << " s");
        std::vector<std::string> asked;
        // The recorder takes the placement that would be asked for; asked is new in each pass, so
        // the recorder is set again each time.
        AdsController::Instance().SetInterstitialRecorder(
            [&asked](std::string_view placement) { asked.emplace_back(placement); });
        InteractiveInterstitialVideo& video = InteractiveInterstitialVideo::Instance();
        for (int i = 0; i < c.merges; ++i) video.OnMergeNumber();
        // Seconds are fed in by hand; this loop runs no frames, so the count is exactly c.seconds.
        for (int i = 0; i < c.seconds; ++i) video.Tick();
        EXPECT_EQ(video.ReduceTimer(), std::min(2 * c.merges, 60));
        video.OnAddNumber();
        EXPECT_EQ(asked,
                  c.offered ? std::vector<std::string>{"interactive_ads"} : std::vector<std::string>{});
        // An offer starts both counters again; without one they stand. Either way the next case starts at 0.
        EXPECT_EQ(video.ShowADTimer(), c.offered ? 0 : c.seconds);
        // The counters are held both in the object and in the store, so both are cleared before
        // the next case.
        InteractiveInterstitialVideo::DestroyInstance();
        Prefs::DeleteKey("InteractiveVideo_showADTimer");
        Prefs::DeleteKey("InteractiveVideo_reduceTimer");
    }
}

TEST_F(AdvertsTest, InteractiveCounterTicksEverySecondIsKeptInTheStoreAndFollowsRemoteLimits) {
    InteractiveInterstitialVideo& video =
        InteractiveInterstitialVideo::Instance();  // started by the remote values
    fx.Seconds(0.9f);
    EXPECT_EQ(video.ShowADTimer(), 0);
    // 0.9 and 3.2 make 4.1 s, which is four whole ticks.
    fx.Seconds(3.2f);
    EXPECT_EQ(video.ShowADTimer(), 4);
    // The default of -1 can't be mistaken for a count, so a key that was never written fails the
    // check.
    EXPECT_EQ(Prefs::GetInt("InteractiveVideo_showADTimer", -1), 4);
    video.OnMergeNumber();
    EXPECT_EQ(Prefs::GetInt("InteractiveVideo_reduceTimer", -1), 2);

    testsupport::TempDir dir;
    const auto file = dir.path / "remote_config.json";
    std::ofstream(file)
        << R"({"Player_InterstitialCD_minimum": 10, "Player_TimeIncrease": 5, "Player_Extratime_maximum": 7})";
    RemoteConfigSDK::Instance().LoadFile(file);
    // The fetch happens inside this call and reaches the object that already exists, so the same
    // reference shows the new limits.
    OverseaSdkTools::Instance().Initialize();
    EXPECT_EQ(video.showADTime, 10);
    video.OnMergeNumber();
    // The 2 from the first merge plus the new step of 5 make 7, which is also the new maximum.
    EXPECT_EQ(video.ReduceTimer(), 7);
}

TEST_F(AdvertsTest, ReviveAndRefreshOffersShowWithAnAdvertAndActOnlyOnceItIsWatched) {
    std::vector<std::string> calls;
    auto native = std::make_unique<FakeNative>(calls);
    FakeNative* fake = native.get();
    OverseaSdkTools::Instance().SetNative(std::move(native));

    struct Case {
        const char* screen;
        ScreenArgs args;
        const char* buttonPath;
        const char* placement;
    };
    const Case cases[] = {
        {"GameLoseUI", {std::string("1:00"), std::string("10")}, "BG/Revive", "Survival_Revival"},
        {"DynamicRefreshUI", {3}, "BG/SeeAD", "Dynamic_Refresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        for (bool ready : {false, true}) {
            fake->rewardReady = ready;
            // Readiness is looked at while the screen opens, so the flag has to be set before this
            // call.
            ui->ShowGameUI(c.screen, c.args);
            engine::Node* b = El(c.screen, c.buttonPath);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->activeSelf(), ready);
            // The button is registered even while it is hidden for want of an advert.
            EXPECT_NE(AdsController::Instance().Buttons().Find(b->GetComponent<UIButton>()), nullptr);
            if (ready) {
                Press(b->GetComponent<UIButton>());
                EXPECT_EQ(calls.back(), std::string("showRewardVideoAd ") + c.placement);
                // Two frames would be enough for the desktop's grant, which shows that this native
                // side makes the offer wait for the message.
                fx.Frame(2);
                EXPECT_TRUE(ui->IsTheUIShowing(c.screen)) << "no reward before the advert was watched";
                OverseaSdkTools::Instance().OnNativeMessage("onAdRewardVideoFinish", "");
                fx.Seconds(0.5f);
                // Carrying out the reward also closes the offer; without an advert the test closes
                // it by hand below.
                EXPECT_FALSE(ui->IsTheUIShowing(c.screen));
            } else {
                ui->CloseGameUI(c.screen);
            }
            fx.Seconds(0.5f);  // the closing animation
            // The button's pointer is still used as the key after closing, so this relies on the
            // closed screen keeping its tree.
            EXPECT_EQ(AdsController::Instance().Buttons().Find(b->GetComponent<UIButton>()), nullptr)
                << "closing lets the button go";
        }
    }
}

TEST_F(AdvertsTest, PropOfferShowsItsRowAndGrantsItForTheAdvertOfThePropAndMode) {
    struct Case {
        EPropType type;
        EGameMode mode;
        const char* placement;
        const char* name;  // English
        int granted;
    };
    const Case cases[] = {
        {EPropType::Tip, EGameMode::Classic, "GameClassic_RV_Hints", "Free hints x3", 3},
        {EPropType::Boom, EGameMode::Easy, "GameCasual_RV_Bombs", "Free bombs x1", 1},
        {EPropType::Undo, EGameMode::Dynamic, "GameDynamic_RV_Undo", "Free undos x3", 3},
        {EPropType::Swap, EGameMode::Survival, "Shop_RV_Swap", "Free swaps x2", 2},
    };
    std::vector<std::string> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // The mode must be set before the dialog opens, because the placement is chosen from the
        // prop and the mode together. Survival's swap gets a shop placement rather than one named
        // after the mode.
        LevelManager::Instance().GameMode = c.mode;
        const int before = PlayerData::Instance().GetPropNum(c.type);
        ui->ShowGameUI("ShopPropAdUI", {c.type});
        fx.Frame();
        EXPECT_EQ(TextOf("ShopPropAdUI", "BG/Name"), c.name);
        auto* screen = dynamic_cast<ShopPropAdUI*>(ui->GetGameUI("ShopPropAdUI"));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->WatchButton(), nullptr);
        EXPECT_EQ(screen->WatchButton()->Placement(), c.placement);
        // The same dialog opens once per case, so a count of 1 each time also shows that earlier
        // icons don't pile up.
        EXPECT_EQ(El("ShopPropAdUI", "BG/Icon")->ChildCount(), 1) << "the row's icon";
        // Each case has its own placement, so 1 means that one opening reports one show.
        EXPECT_EQ(Reported("onRVButtonShow", c.placement), 1);

        // The desktop's native side is in use here, so the press alone brings the reward a frame
        // later.
        Press(El("ShopPropAdUI", "BG/Watch")->GetComponent<UIButton>());
        fx.Frame(2);
        EXPECT_EQ(PlayerData::Instance().GetPropNum(c.type), before + c.granted);
        fx.Seconds(0.5f);
        EXPECT_FALSE(ui->IsTheUIShowing("ShopPropAdUI"));
    }
    // Four of the default five for a day; with more than five cases the table would run into the
    // daily limit and the grants would stop.
    EXPECT_EQ(AdsController::Instance().TodayRewardedCount(), 4);
}

TEST_F(AdvertsTest, PropOfferAmountsFollowTheRemoteValues) {
    testsupport::TempDir dir;
    const auto file = dir.path / "remote_config.json";
    std::ofstream(file) << R"({"RewardedVideoGiftAmount_hint": 6})";
    RemoteConfigSDK::Instance().LoadFile(file);
    // The values must be fetched before the dialog opens. The fetched amount then appears both in
    // the title and in what is granted.
    OverseaSdkTools::Instance().Initialize();
    LevelManager::Instance().GameMode = EGameMode::Classic;
    ui->ShowGameUI("ShopPropAdUI", {EPropType::Tip});
    EXPECT_EQ(TextOf("ShopPropAdUI", "BG/Name"), "Free hints x6");
    const int before = PlayerData::Instance().GetPropNum(EPropType::Tip);
    Press(El("ShopPropAdUI", "BG/Watch")->GetComponent<UIButton>());
    fx.Frame(2);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), before + 6);
}

TEST_F(AdvertsTest, NativeBridgeAnswersLogByNameAndReadyBaseServicesFetchTheRemoteValuesOnce) {
    OverseaSdkTools& sdk = OverseaSdkTools::Instance();
    testsupport::TempDir dir;
    const auto file = dir.path / "remote_config.json";
    std::ofstream(file) << R"({"hints_bounce": 40, "greeting": "hi", "ratio": 0.5, "flag": true})";
    // Loading the file alone changes no answer; the values become visible once the base services
    // report ready.
    RemoteConfigSDK::Instance().LoadFile(file);
    // Before the base services: no values, without asking the native side.
    EXPECT_EQ(sdk.GetConfigLongValue("hints_bounce"), 0);
    EXPECT_EQ(sdk.GetConfigStringValue("greeting"), "");
    // The bridge answers 0 for a value it can't give yet, while RemoteConfigManager falls back on
    // its own default of 15.
    EXPECT_EQ(RemoteConfigManager::Instance().GetValueInt(RemoteConfigKey::hints_bounce), 15);

    int ready = 0;
    // Subscribed before Initialize(), because the desktop raises the event inside that call and a
    // later listener would miss it.
    sdk.OnBaseSdkInitFinish.push_back(Callback<>(this, "ready", [&ready] { ++ready; }));
    sdk.Initialize();
    EXPECT_TRUE(sdk.IsBaseSdkReady());
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(RemoteConfigSDK::Instance().IsInitialized());
    EXPECT_EQ(RemoteConfigManager::Instance().GetValueInt(RemoteConfigKey::hints_bounce), 40);
    EXPECT_EQ(sdk.GetConfigStringValue("greeting"), "hi");
    EXPECT_DOUBLE_EQ(sdk.GetConfigDoubleValue("ratio"), 0.5);
    EXPECT_TRUE(sdk.GetConfigBooleanValue("flag"));
    // A repeated ready message is taken without raising the event again, so listeners need no
    // guard of their own.
    sdk.OnNativeMessage("BaseSdkInitFinish", "again");
    EXPECT_EQ(ready, 1);

    // Started only now, so that lines logged during start-up don't enter the counts.
    LogCapture log;
    sdk.OnNativeMessage("onAdBannerError", "no fill");
    sdk.OnNativeMessage("onRewardAdReady", "");
    EXPECT_EQ(log.Count("onAdBannerError, msg = no fill"), 1);
    EXPECT_EQ(log.Count("onRewardAdReady, msg = "), 1);
    EXPECT_EQ(log.CountErrors(), 0);
    sdk.OnNativeMessage("onSomethingElse", "x");
    // Only a message name the bridge doesn't know is logged as an error; even onAdBannerError is
    // an ordinary line.
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(AdvertsTest, DesktopBridgeSendsCustomEventsAndReportsToTheAnalyticsSink) {
    OverseaSdkTools& sdk = OverseaSdkTools::Instance();
    sdk.LogCustomEvent("finish_tutorial");
    // The second argument is sent under the key text_params and the third under int_params, each
    // as one ready-made "name=value" string.
    sdk.LogCustomEvent("level_finish", "level_name=3", "finish_time=40");
    sdk.SetUserProperty("skin", "2");
    engine::Time::SetTime(100);
    sdk.OnLevelEnter("default", "Dynamic");
    engine::Time::SetTime(137.5f);
    // The time since OnLevelEnter is 37.5 s and is reported as "37": the fraction is cut off, not
    // rounded.
    sdk.OnLevelWin("default", "Dynamic");
    sdk.OnRVButtonClick("Dynamic_Refresh");
    using Pairs = std::vector<std::string>;
    // Six calls give six events in call order, with nothing left over from SetUp. It is an ASSERT
    // because the lines below index the list.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].name, "finish_tutorial");
    EXPECT_EQ(events[1].pairs, (Pairs{"text_params", "level_name=3", "int_params", "finish_time=40"}));
    EXPECT_EQ(events[2].pairs, (Pairs{"name", "skin", "value", "2"}));
    EXPECT_EQ(events[3].name, "onLevelEnter");
    EXPECT_EQ(events[4].pairs, (Pairs{"level_type", "default", "level_id", "Dynamic", "time", "37"}));
    EXPECT_EQ(events[5].pairs, (Pairs{"placement", "Dynamic_Refresh"}));
}

}  // namespace

namespace {

TEST_F(AdvertsTest, AnOfferLeftBeforeItsRewardArrivesActsNoMore) {
    // The desktop's reward comes a frame after the press; here the board-less refresh says when it acts.
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "stayed");
        // A new capture for each pass, so the line logged when the player stays is not counted
        // again.
        LogCapture log;
        ui->ShowGameUI("DynamicRefreshUI", {3});
        Press(El("DynamicRefreshUI", "BG/SeeAD")->GetComponent<UIButton>());
        // No frame has run since the press, so the offer closes while its reward is still on the
        // way.
        if (leave) ui->CloseGameUI("DynamicRefreshUI");
        fx.Seconds(0.5f);
        // The log line stands for the refresh being carried out: it is written once if the offer
        // stayed open and not at all if it was left.
        EXPECT_EQ(log.Count("DynamicRefreshUI: no Dynamic board to refresh"), leave ? 0 : 1);
        // Closed in both passes, once by the reward and once by the call above, so only the log
        // tells the two apart.
        EXPECT_FALSE(ui->IsTheUIShowing("DynamicRefreshUI"));
    }
}

}  // namespace
