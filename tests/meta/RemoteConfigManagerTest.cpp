// Remote-configuration defaults and the offer amounts they write into the reward bundles.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "foundation/MDebug.h"
#include "meta/OverseaSdkTools.h"
#include "meta/RemoteConfigManager.h"
#include "meta/RemoteConfigSDK.h"
#include "support/ResourceTree.h"

namespace {

// Defaults have to answer before Initialize and stay the same after it, even when there are no
// offer rows to write to.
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
    // Ties the list above to the code: a default added or removed without changing the cases fails
    // here.
    EXPECT_EQ(rc.Defaults().size(), std::size(cases));
    rc.Initialize();  // empty tables: the offer rows are reported missing, the defaults stand
    for (const Case& c : cases) EXPECT_EQ(rc.GetValueInt(c.key), c.value) << c.key;

    // Opened after Initialize, so the missing-row messages stay out of this capture. An unknown
    // key yields 0 and one log line.
    LogCapture log;
    EXPECT_EQ(rc.GetValueInt("no_such_key"), 0);
    EXPECT_EQ(log.Count("[RemoteConfigManager.GetValueInt] unknown key: no_such_key"), 1);
}

// With the real tables loaded, Initialize copies each gift default into the first item of two shop
// rows. The hint default of 3, for example, becomes a Tip count of 3 in rows 13 and 25. The tables
// must be loaded before the manager starts, or there are no rows to write to.
TEST(RemoteConfigManager, OfferRowsShowTheDefaultAmounts) {
    testsupport::ResourceTree tree;
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger::Instance().Initialize();
    RemoteConfigManager& rc = RemoteConfigManager::Instance();
    LogCapture log;
    rc.Initialize();
    // A missing offer row logs an error, so zero errors means that all eight rows were found.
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
        // Stops the test before front() is called through a null row or item list.
        ASSERT_TRUE(row && row->PropItems) << c.row;
        EXPECT_EQ(row->PropItems->front(), ShopDataItem(c.type, c.num)) << c.row;
    }
    // Only the first item follows the offer amount.
    EXPECT_EQ(shop->GetData(48)->PropItems->at(1), ShopDataItem(EPropType::Tip, 1));
}

// Only row 13 exists, with an amount of 7 that differs from the default, so both the overwrite and
// the reports for the absent rows can be seen.
TEST(RemoteConfigManager, MissingOfferRowIsLoggedAndUpdateReachesSubscribers) {
    ShopData row;
    row.ID = 13;
    row.Items = "1:7";
    // A row built by hand has only the Items text; this call turns "1:7" into the PropItems that
    // the manager changes.
    row.DeserializeMember();
    ConfigManger::Instance().ShopData->AddData(row);

    RemoteConfigManager& rc = RemoteConfigManager::Instance();
    LogCapture log;
    rc.Initialize();
    EXPECT_EQ(log.Count("[RemoteConfigManager] offer row 25 has no prop item"), 1);
    // Eight offer rows less the one added above.
    EXPECT_EQ(log.CountErrors(), 7);  // every offer row but 13
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 3);

    int heard = 0;
    rc.OnValueUpdate.push_back(Callback<>(&heard, "count", [&heard] { ++heard; }));
    // The amount is already 3 after Initialize, so it is spoiled first; otherwise the check below
    // would pass even if the update wrote nothing.
    ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num = 9;
    rc.OnRemoteValuesUpdated();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 3);
}

// The remote values of remote_config.json: read, changed while the game runs, and malformed.
class RemoteConfigFile : public ::testing::Test {
  protected:
    // The shop tables are loaded before the manager starts, so its offer rows exist. The SDK is
    // left alone: each test decides when the file is loaded and when the base services report
    // ready.
    void SetUp() override {
        MLocalizationManager::Instance().ForceDeviceLanguage("en");
        ConfigManger::Instance().Initialize();
        RemoteConfigManager::Instance().Initialize();
        file = dir.path / "remote_config.json";
    }
    testsupport::ResourceTree tree;
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the time stamp is moved. The bump grows with each call: the first write gets +1 s and
        // the second +2 s, so the second stamp is later even if both writes fall on the same clock
        // tick.
        std::ofstream(file, std::ios::trunc) << text;
        // A new modification time even within the file system's time resolution.
        std::filesystem::last_write_time(
            file, std::filesystem::last_write_time(file) + std::chrono::seconds(++_bump));
    }
    // Asks the manager, not the SDK, so the result includes the fallback to the default.
    int Value(std::string_view key) { return RemoteConfigManager::Instance().GetValueInt(key); }
    testsupport::TempDir dir;
    std::filesystem::path file;
    int _bump = 0;
};

TEST_F(RemoteConfigFile, ValuesAreReadAndFollowChangesAndZeroMeansTheDefault) {
    RemoteConfigSDK& sdk = RemoteConfigSDK::Instance();
    int heard = 0;
    // Subscribed before the file is loaded, so the count also covers the first arrival of the
    // values.
    RemoteConfigManager::Instance().OnValueUpdate.push_back(
        Callback<>(&heard, "count", [&heard] { ++heard; }));

    EXPECT_FALSE(sdk.IsInitialized());
    Write(
        R"({"hints_bounce": 30, "RewardedVideo_limit": 0, "RewardedVideoGiftAmount_hint": 6, "other": "x"})");
    sdk.LoadFile(file);
    // The values are fetched once the native side reports its base services ready.
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(Value(RemoteConfigKey::hints_bounce), 15);
    EXPECT_EQ(heard, 0);
    // This call makes the SDK take in the loaded file; the manager then rewrites the offers and
    // calls its subscribers, all before it returns.
    OverseaSdkTools::Instance().Initialize();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Value(RemoteConfigKey::hints_bounce), 30);
    EXPECT_EQ(Value(RemoteConfigKey::RewardedVideo_limit), 5);  // a remote 0 reads as the default
    EXPECT_EQ(Value(RemoteConfigKey::Player_TimeIncrease), 2);  // absent: the default
    EXPECT_EQ(sdk.GetValueString("other"), "x");
    EXPECT_EQ(sdk.DefaultsData().at("hints_bounce"), 15);  // handed over when the values arrived
    // The offer amount is written again from the remote value.
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 6);

    sdk.PollFile();  // unchanged: nothing is read again
    EXPECT_EQ(heard, 1);
    // A new file replaces the whole earlier set instead of being merged into it. The hint gift is
    // absent here, so row 13 falls from 6 back to the default of 3.
    Write(R"({"hints_bounce": 45})");
    sdk.PollFile();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Value(RemoteConfigKey::hints_bounce), 45);
    EXPECT_EQ(ConfigManger::Instance().ShopData->GetData(13)->PropItems->front().num, 3);

    // Deleting the file also counts as a change: the next poll drops the remote 45 and the key
    // reads its default again.
    std::filesystem::remove(file);
    sdk.PollFile();
    EXPECT_EQ(Value(RemoteConfigKey::hints_bounce), 15);
}

TEST_F(RemoteConfigFile, MalformedFilesAndWrongTypesLogOneLineAndKeepTheDefaults) {
    RemoteConfigSDK& sdk = RemoteConfigSDK::Instance();
    Write(R"({"hints_bounce": 30})");
    sdk.LoadFile(file);
    OverseaSdkTools::Instance().Initialize();
    // The first two cases expect this 30 to survive, so the test stops here if it never arrived.
    ASSERT_EQ(Value(RemoteConfigKey::hints_bounce), 30);

    struct Case {
        const char* text;
        std::string logged;  // the one line, naming the file and, for a value, its key
        int hintsBounce;     // what the key reads afterwards
        int timeIncrease;
    };
    // The cases run in order on one SDK, so each starts from what the last one left. Text that is
    // no JSON object changes nothing, hence 30 twice. In a valid object only the wrongly typed key
    // is dropped: the string "20" is not converted and reads as 15, while the 4 beside it is
    // taken. The next file lacks that key, so it returns to 2.
    const Case cases[] = {
        {R"({"hints_bounce": 30, "Player_TimeIncrease": )", "is not a JSON object", 30,
         2},  // previous values stay
        {R"([1, 2])", "is not a JSON object", 30, 2},
        {R"({"hints_bounce": "20", "Player_TimeIncrease": 4})", "key hints_bounce has a value of type string",
         15, 4},
        {R"({"hints_bounce": 2.5})", "key hints_bounce has a value of type number", 15, 2},
        {R"({"Player_TimeIncrease": true, "hints_bounce": 9})",
         "key Player_TimeIncrease has a value of type boolean", 9, 2},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, opened before the poll, keeps the counts below to this
        // file's messages.
        LogCapture log;
        Write(c.text);
        sdk.PollFile();
        // The three counts belong together: one error in all, with the expected reason and the
        // file's path each logged once.
        EXPECT_EQ(log.CountErrors(), 1) << c.text;
        EXPECT_EQ(log.Count(c.logged), 1) << c.text;
        EXPECT_EQ(log.Count(file.string()), 1) << c.text;
        EXPECT_EQ(Value(RemoteConfigKey::hints_bounce), c.hintsBounce) << c.text;
        EXPECT_EQ(Value(RemoteConfigKey::Player_TimeIncrease), c.timeIncrease) << c.text;
    }
}

}  // namespace
