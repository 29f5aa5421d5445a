// Adverts through the real application: a prop run out offers more for a rewarded video, which the desktop
// grants at once, until the day's allowance is spent and the limit hint shows instead.
#include <gtest/gtest.h>

#include "foundation/config/ConfigManger.h"
#include "gameplay/PlayerData.h"
#include "meta/AdsController.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

TEST(AdvertsE2E, AnEmptyPropOffersMoreForAVideoUntilTheDaysAllowanceIsSpent) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    PlayerData::Instance().GetProp(EPropType::Tip)->SetNum(0);
    ASSERT_TRUE(app.EnterMode("Modes/Classic"));
    app.Frames(30);

    // The hint button at 0 (it carries the "+" badge) opens the offer of this prop.
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("ShopPropAdUI"); }, 60));
    app.Frames(30);
    EXPECT_EQ(AppDriver::TextAt("ShopPropAdUI", "BG/Name"), "Free hints x3");
    ASSERT_TRUE(app.Tap("ShopPropAdUI", "BG/Watch"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("ShopPropAdUI"); }, 60));
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), 3);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/TipGroup/TipCount"), "3");
    EXPECT_EQ(AdsController::Instance().TodayRewardedCount(), 1);
    // The reward dialog shows what the video brought; closed, the game is in front again.
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("RewardUI"); }, 30));
    EXPECT_EQ(AppDriver::TextAt("RewardUI", "BG/Items/Item0/Num"), "3");
    app.Frames(30);
    ASSERT_TRUE(app.Tap("RewardUI", "BG/Sure"));
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("RewardUI"); }, 60));

    // Four more videos today reach the allowance of five; the next press shows the limit hint instead.
    for (int i = 0; i < 4; ++i) AdsController::Instance().CountRewardWatched();
    PlayerData::Instance().GetProp(EPropType::Tip)->SetNum(0);
    app.Frames(30);  // the prop button's cool-down
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("ShopPropAdUI"); }, 60));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("ShopPropAdUI", "BG/Watch"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("HintUI"); }, 30));
    const std::string limit = ConfigManger::Instance().GetTextContent(AdsController::LIMIT_TEXT_ID);
    EXPECT_EQ(AppDriver::VisibleTexts("HintUI"), std::vector<std::string>{limit});
    app.Frames(30);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), 0);
    EXPECT_TRUE(AppDriver::Showing("ShopPropAdUI")) << "the offer stays for another day";
}

}  // namespace
