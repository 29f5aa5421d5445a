// Remote-configuration defaults and the offer amounts they write into the reward bundles.
#include <gtest/gtest.h>

#include "foundation/MDebug.h"
#include "meta/RemoteConfigManager.h"
#include "support/ResourceTree.h"

namespace {

TEST(RemoteConfigManager, DefaultsAndUnknownKey) {
    RemoteConfigManager& rc = RemoteConfigManager::Instance();  // not initialised: defaults answer already
    struct Case {
        std::string_view key;
        int value;
    };
    const Case cases[] = {
        {RemoteConfigKey::Player_InterstitialCD_minimum, 120},
        {RemoteConfigKey::Player_TimeIncrease, 2},
        {RemoteConfigKey::Player_Extratime_maximum, 60},
        {RemoteConfigKey::Ads_progressbar_maximum, 5},
        {RemoteConfigKey::RewardedVideo_limit, 5},
        {RemoteConfigKey::RewardedVideoGiftAmount_hint, 3},
        {RemoteConfigKey::RewardedVideoGiftAmount_undo, 3},
        {RemoteConfigKey::RewardedVideoGiftAmount_bomb, 1},
        {RemoteConfigKey::RewardedVideoGiftAmount_swap, 2},
        {RemoteConfigKey::Difficulty_controller, 2},
        {RemoteConfigKey::Increase_controller, 2},
        {RemoteConfigKey::hints_bounce, 15},
    };
    for (const Case& c : cases) EXPECT_EQ(rc.GetValueInt(c.key), c.value) << c.key;
    EXPECT_EQ(rc.Defaults().size(), std::size(cases));
    rc.Initialize();  // empty tables: the offer rows are reported missing, the defaults stand
    for (const Case& c : cases) EXPECT_EQ(rc.GetValueInt(c.key), c.value) << c.key;

    LogCapture log;
    EXPECT_EQ(rc.GetValueInt("no_such_key"), 0);
    EXPECT_EQ(log.Count("[RemoteConfigManager.GetValueInt] unknown key: no_such_key"), 1);
}

TEST(RemoteConfigManager, OfferRowsShowTheDefaultAmounts) {
    testsupport::ResourceTree tree;
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger::Instance().Initialize();
    RemoteConfigManager& rc = RemoteConfigManager::Instance();
    LogCapture log;
    rc.Initialize();
    EXPECT_EQ(log.CountErrors(), 0);

    struct Case {
        uint32_t row;
        EPropType type;
        int num;
    };
    const Case cases[] = {{13, EPropType::Tip, 3},  {25, EPropType::Tip, 3},  {15, EPropType::Undo, 3},
                          {27, EPropType::Undo, 3}, {14, EPropType::Boom, 1}, {26, EPropType::Boom, 1},
                          {48, EPropType::Swap, 2}, {49, EPropType::Swap, 2}};
    ShopDataConfig* shop = ConfigManger::Instance().ShopData;
    for (const Case& c : cases) {
        const ShopData* row = shop->GetData(c.row);
        ASSERT_TRUE(row && row->PropItems) << c.row;
        EXPECT_EQ(row->PropItems->front(), ShopDataItem(c.type, c.num)) << c.row;
    }
    // Only the first item follows the offer amount.
    EXPECT_EQ(shop->GetData(48)->PropItems->at(1), ShopDataItem(EPropType::Tip, 1));
}

TEST(RemoteConfigManager, MissingOfferRowIsLoggedAndUpdateReachesSubscribers) {
    ShopData row;
    row.ID = 13;
    row.Items = "1:7";
    row.DeserializeMember();
    ConfigManger::Instance().ShopData->AddData(row);

    RemoteConfigManager& rc = RemoteConfigManager::Instance();
    LogCapture log;
    rc.Initialize();
    EXPECT_EQ(log.Count("[RemoteConfigManager] offer row 25 has no prop item"), 1);
    EXPECT_EQ(log.CountErrors(), 7);  // every offer row but 13
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 3);

    int heard = 0;
    rc.OnValueUpdate.push_back(Callback<>(&heard, "count", [&heard] { ++heard; }));
    ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num = 9;
    rc.OnRemoteValuesUpdated();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 3);
}

}  // namespace
