// Drives the real application headless through the rewards with pointer events: the game screen's wheel
// tile and the last hint spent each open the wheel, which spins, grants its prize and shows it, the sector
// drawn under the pointer when it stops being that prize's; the daily
// reward offered when a mode is entered offline on a later day than the first launch; a gift dropped by a
// merge, tapped on the board, flying to the undo button and granted when it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/view/NumItem.h"
#include "meta/AnalyticsPlatform.h"
#include "meta/DailyRewardManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/PropGiftManager.h"
#include "meta/screen/RouletteUI.h"
#include "support/AppDriver.h"
#include "support/BoardPicks.h"

namespace {

using testsupport::AppDriver;
using testsupport::VisiblePair;

int Props(EPropType t) {
    return PlayerData::Instance().GetPropNum(t);
}

std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The events file the game writes in its data folder, as the application installs it.
std::filesystem::path RecordEvents(AppDriver& app) {
    std::filesystem::path file = std::filesystem::path(app.options.dataDir) / "events.jsonl";
    GameAnalyticsManager::Instance().SetPlatform(
        std::make_unique<AnalyticsPlatform_EventsFile>(file.string()));
    return file;
}

// Spins the open wheel and waits for the reward dialog; the prize's props must have arrived. Returns false
// (with failures) otherwise.
bool SpinAndCollect(AppDriver& app) {
    auto* wheel = dynamic_cast<RouletteUI*>(UIManager::Instance()->GetGameUI("RouletteUI"));
    EXPECT_NE(wheel, nullptr);
    if (!wheel) return false;
    const RouletteItemInfo prize =
        wheel->Wheel().Config.RouletteItems.at(static_cast<size_t>(wheel->Wheel().PrizeIndex()));
    std::map<EPropType, int> expected;
    for (const ShopDataItem& r : prize.Rewards) expected[r.proptype] = Props(r.proptype) + r.num;
    app.Frames(30);  // the pop-in
    EXPECT_TRUE(app.Tap("RouletteUI", "BG/Spin"));
    app.Frames(60);
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_FALSE(AppDriver::Showing("RewardUI"));
    if (!app.RunUntil([] { return AppDriver::Showing("RewardUI"); }, 11 * 60)) return false;
    for (const auto& [type, count] : expected) EXPECT_EQ(Props(type), count) << ToString(type);
    app.Frames(30);
    EXPECT_TRUE(app.Tap("RewardUI", "BG/Sure"));
    return app.RunUntil([] { return !AppDriver::Showing("RewardUI"); }, 60);
}

TEST(RewardsE2E, TheWheelOpensFromItsTileAndAfterTheLastHintAndGrantsItsPrize) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    const std::filesystem::path eventsFile = RecordEvents(app);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));

    // The tile shows the wheel offer and reports the tap before the wheel opens.
    EXPECT_EQ(AppDriver::TextAt("GameUI", "Roulette/Name"), "Lucky Wheel");
    ASSERT_TRUE(app.Tap("GameUI", "Roulette"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("RouletteUI"); }, 10));
    const std::string events = FileText(eventsFile);
    EXPECT_NE(events.find("\"turngift_click\""), std::string::npos);
    EXPECT_NE(events.find("\"turngift_name\":\"Lucky Wheel\""), std::string::npos);
    EXPECT_NE(events.find("\"wheel_click\""), std::string::npos);
    ASSERT_TRUE(SpinAndCollect(app));
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("key_RouletteContent_getCount", -1), 1);
    ASSERT_TRUE(app.Tap("RouletteUI", "BG/Close"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("RouletteUI"); }, 60));

    // The last hint spent: half a second later the wheel opens, with the next prize.
    PlayerData::Instance().ChangeProp(EPropType::Tip, 1 - Props(EPropType::Tip));
    app.Frames(2);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/TipGroup/TipCount"), "1");
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
    ASSERT_EQ(Props(EPropType::Tip), 0) << "the hint was used";
    app.Frames(20);
    EXPECT_FALSE(AppDriver::Showing("RouletteUI"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("RouletteUI"); }, 30));
    ASSERT_TRUE(SpinAndCollect(app));
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("key_RouletteContent_getCount", -1), 2);
    ASSERT_TRUE(app.Tap("RouletteUI", "BG/Close"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("RouletteUI"); }, 60));
    EXPECT_TRUE(AppDriver::Showing("GameUI"));
}

// As drawn: when the wheel stops, the sector under the pointer (straight above the centre, between the hub
// and the counts) shows the colour of the prize the spin grants. A face drawn turned the wrong way, from the
// wrong sectors or left from before the last win would show another sector there.
TEST(RewardsE2E, TheSectorUnderThePointerWhenTheWheelStopsIsThePrizeGranted) {
    testsupport::TempDir work;
    testsupport::AppConfig config;
    config.render = true;
    AppDriver app(work.path, config);
    ASSERT_TRUE(app.WaitForMenu());
    for (int spin = 0; spin < 2; ++spin) {
        ScreenCalls::ShowUI(RouletteUI::NAME);
        app.Frames(30);
        auto* wheel = dynamic_cast<RouletteUI*>(UIManager::Instance()->GetGameUI(RouletteUI::NAME));
        ASSERT_NE(wheel, nullptr);
        RouletteContent& content = wheel->Wheel();
        content.rotateDuration = 2;  // the same landing, in fewer frames to draw
        const engine::Color32 prize = engine::ToColor32(
            content.Config.RouletteItems.at(static_cast<size_t>(content.PrizeIndex())).BGColor);
        engine::World& world = app.host->world();
        const engine::Vec2 centre = content.Trans_Wheel->WorldRect().Center();
        const engine::Vec2 under = world.WorldToScreen({centre.x, centre.y + 100});
        ASSERT_TRUE(app.Tap(RouletteUI::NAME, "BG/Spin"));
        engine::Color32 last{};
        ASSERT_TRUE(app.RunUntil(
            [&] {
                if (!wheel->IsSpinning()) return true;
                last = app.host->Pixel(static_cast<int>(under.x), static_cast<int>(under.y));
                return false;
            },
            3 * 60));
        auto off = [](engine::Color32 a, engine::Color32 b) {
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        };
        EXPECT_LE(off(last, prize), 12) << "spin " << spin << ": " << int(last.r) << "," << int(last.g) << ","
                                        << int(last.b) << " under the pointer, the prize's colour "
                                        << int(prize.r) << "," << int(prize.g) << "," << int(prize.b);
        app.Frames(30);
        ASSERT_TRUE(app.Tap("RewardUI", "BG/Sure"));
        ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("RewardUI"); }, 60));
        ASSERT_TRUE(app.Tap(RouletteUI::NAME, "BG/Close"));
        ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing(RouletteUI::NAME); }, 60));
    }
}

TEST(RewardsE2E, TheDailyRewardComesWhenAModePlayedBeforeIsEnteredOfflineOnALaterDay) {
    testsupport::TempDir work;
    testsupport::AppConfig offline;
    offline.online = false;
    AppDriver app(work.path, offline);
    // The game was first launched on an earlier day; today is the middle of a month.
    engine::PrefsStore::Current().SetString("launchDate", "Monday, 01/05/26");
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const auto today = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    DailyRewardManager::Instance().Now = [today] { return today; };
    ASSERT_TRUE(app.WaitForMenu());

    // The first Classic entry shows nothing; the second, offline, asks about the connection first.
    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
    app.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("DailyRewardUI"));
    ASSERT_TRUE(app.Tap("GameUI", "Pause"));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("PauseUI", "BG/Home"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("MenuUI"); }, 120));
    app.Frames(30);
    if (AppDriver::Showing("RouletteUI")) {  // the menu's offer on a later day
        ASSERT_TRUE(app.Tap("RouletteUI", "BG/Close"));
        app.Frames(30);
    }
    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("MessageBoxUI"); }, 60));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("MessageBoxUI", "BG/Yes"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("DailyRewardUI"); }, 30));
    EXPECT_EQ(DailyRewardManager::Instance().RewardIndex(), 1);
    // Row 1: Tip x1, or with a video Tip x1 and Undo x1 more.
    EXPECT_EQ(AppDriver::TextAt("DailyRewardUI", "BG/NorReward/Item0/Num"), "+1");
    EXPECT_EQ(AppDriver::TextAt("DailyRewardUI", "BG/AdvReward/Item1/Num"), "+1");
    const int tips = Props(EPropType::Tip), undos = Props(EPropType::Undo);
    app.Frames(30);
    ASSERT_TRUE(app.Tap("DailyRewardUI", "BG/Advert"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("RewardUI"); }, 30));
    EXPECT_EQ(Props(EPropType::Tip), tips + 2);
    EXPECT_EQ(Props(EPropType::Undo), undos + 1);
    EXPECT_EQ(AppDriver::TextAt("RewardUI", "BG/Items/Item0/Num"), "2");
    app.Frames(30);
    ASSERT_TRUE(app.Tap("RewardUI", "BG/Sure"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("RewardUI"); }, 60));
    EXPECT_FALSE(AppDriver::Showing("DailyRewardUI"));
    // Once a day: the same day offers nothing more.
    EXPECT_FALSE(DailyRewardManager::Instance().ShowDailyReward());
}

// A tap on the cell that shows `node`.
bool TapCell(AppDriver& app, NumNode* node) {
    if (!node || !node->Item) return false;
    return app.Tap(NumItemNode(node->Item));
}

TEST(RewardsE2E, AGiftCollectedOnTheBoardFliesToTheUndoButtonAndGrantsAnUndo) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    const std::filesystem::path eventsFile = RecordEvents(app);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Easy"));
    PropGiftManager& gifts = PropGiftManager::Instance();
    ASSERT_TRUE(gifts.IsActive());
    ASSERT_EQ(gifts.RemainCount(), 2) << "a new game allows two gifts";
    gifts.Random01 = [] { return 0.0f; };  // every chance comes up

    // Merge pairs a player can see until one leaves its row standing and drops a gift.
    MapBase* map = LevelManager::Instance().CurMap;
    for (int tries = 0; tries < 6 && gifts.Gifts().empty(); ++tries) {
        auto [a, b] = VisiblePair(app, map);
        ASSERT_NE(a, nullptr) << "a pair in sight";
        TapCell(app, a);
        app.Frames(3);
        TapCell(app, b);
        app.Frames(90);
    }
    ASSERT_EQ(gifts.Gifts().size(), 1u);
    EXPECT_EQ(gifts.RemainCount(), 1);
    engine::Node* gift = gifts.Gifts()[0]->View;
    ASSERT_TRUE(app.Touchable(gift)) << "the gift sits on the board, above its cell";

    const int undos = Props(EPropType::Undo);
    engine::Node* button = AppDriver::UINode("GameUI", "NormalBtn/Undo");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 start = gift->WorldRect().Center();
    const engine::Vec2 aim = button->WorldRect().Center();
    ASSERT_TRUE(app.Tap(gift));
    EXPECT_TRUE(gifts.Gifts().empty());
    EXPECT_EQ(gifts.Flying(), 1);
    app.Frames(84);  // 1.4 s of the 1.5 s flight
    const engine::Vec2 late = gift->WorldRect().Center();
    EXPECT_LT(std::hypot(late.x - aim.x, late.y - aim.y), std::hypot(start.x - aim.x, start.y - aim.y) / 2)
        << "on its way to the undo button";
    EXPECT_EQ(Props(EPropType::Undo), undos) << "granted when it lands";
    ASSERT_TRUE(app.RunUntil([&gifts] { return gifts.Flying() == 0; }, 30));
    EXPECT_EQ(Props(EPropType::Undo), undos + 1);
    const std::string events = FileText(eventsFile);
    EXPECT_NE(events.find("ingame_Casual"), std::string::npos) << "the grant's location names the mode";
}

}  // namespace
