// Loading the configuration tables from resource files: contents, post-load steps, and one error message
// per kind of bad input, each naming the file, the record and the field.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/ConfigManger.h"
#include "support/ResourceTree.h"

namespace {

using testsupport::ResourceTree;
using Items = std::vector<ShopDataItem>;

// Loads the configuration tables from a temporary resource tree and checks the result through
// ConfigManger, a single instance that all these tests share. Initialize reads the files, fills
// the keyed tables and runs their post-load steps, which turn text fields into lists and counts.
// Bad input ends in a ResourceError whose text leads to the faulty field. Each test that reads
// files creates its ResourceTree first, since the load takes its files from there.
TEST(ConfigLoad, LoadsEveryTableInFileOrder) {
    ResourceTree tree;
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger& c = ConfigManger::Instance();
    c.Initialize();

    EXPECT_EQ(c.AchievementData->Count(), 2u);
    EXPECT_EQ(c.AchievementData->GetData(1001)->DesEndJP, "完了");
    // Name() without an argument follows the current language, here the English forced before
    // loading.
    EXPECT_EQ(c.AchievementData->GetData(1001)->Name(), "Pairs");
    EXPECT_EQ(c.ShopData->Count(), 9u);
    // A row without items has an unset list, which the code tells apart from a list that is set
    // but empty.
    EXPECT_FALSE(c.ShopData->GetData(40)->PropItems);
    EXPECT_EQ(c.AINameData->GetData(2)->Country, "NG");
    EXPECT_FALSE(c.RankData->GetData(1)->PropItems);
    EXPECT_EQ(*c.RankData->GetData(2)->PropItems, (Items{{EPropType::Tip, 1}, {EPropType::Undo, 1}}));

    EXPECT_EQ(c.DailyRewardData->DataCount, 3);
    EXPECT_FALSE(c.DailyRewardData->GetData(2)->AdvRewardItems);
    EXPECT_EQ(*c.DailyRewardData->GetData(3)->NorRewardItems, (Items{{EPropType::Boom, 1}}));

    LevelDataConfig* levels = c.LevelData;
    EXPECT_EQ(levels->Count(), 3u);  // the second ID 7 is dropped
    EXPECT_EQ(levels->MaxID, 7u);
    const LevelData* l7 = levels->GetData(7);
    EXPECT_EQ(l7->Score, 100);
    EXPECT_EQ(l7->Nums, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*l7->Awards, (Items{{EPropType::Tip, 3}, {EPropType::Swap, 1}}));
    EXPECT_EQ(l7->MergeCount2, 8);
    EXPECT_TRUE(levels->GetData(3)->Nums.empty());
    EXPECT_EQ(*levels->GetData(3)->Awards, (Items{{EPropType::Boom, 1}}));
    const auto& list = levels->GetDataList();
    ASSERT_EQ(list.size(), 3u);
    // The list keeps the order of the file: 7 comes before 3, so it is not sorted by ID.
    EXPECT_EQ(list[1]->ID, 7u);
    EXPECT_EQ(list[2]->ID, 3u);

    EXPECT_EQ(c.GetTextContent(4100), "No pair left");
}

TEST(ConfigLoad, StreamForm) {
    // No stream gives a null table, not an exception.
    EXPECT_EQ((ConfigLoadTool::LoadConfig<ConstStringDataConfig, ConstStringData>(nullptr)), nullptr);
    // JSON decoding turns the double backslash into one, leaving a backslash and an n as two
    // characters. The post-load step then makes a line break of that marker and of /n, so this
    // also shows that the stream form runs the step.
    std::istringstream in(R"({"records":[{"ID":3,"Content":"one\\ntwo/nthree"}]})");
    auto table = ConfigLoadTool::LoadConfig<ConstStringDataConfig, ConstStringData>(&in);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetData(3)->Content, "one\ntwo\nthree");
}

TEST(ConfigLoad, BadInputNamesFileRecordAndField) {
    // A valid first record with the list left open after a comma. Each case appends its faulty
    // record and closes the JSON, so the error must point to record 1, counted from 0, and not to
    // the good record before it.
    const std::string lv =
        R"({"MaxID":0,"records":[{"ID":1,"Score":0,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0},)";
    struct Case {
        const char* name;
        std::string file;
        std::string content;  // empty: the file is removed
        std::string message;
    };
    // Messages give the position and, once it is known, the ID; a negative ID is itself the fault,
    // so that message has the position alone. 3000000000 is beyond the 2147483647 an int can hold.
    // 1e400 is too large even for a double, so it is reported as bad JSON before any field is
    // looked at.
    const Case cases[] = {
        {"missing file", "Config/RankData.json", "", "Config/RankData.json: cannot open file"},
        {"bad JSON", "Config/AINameData.json", R"({"records":[{"ID":1,)",
         "Config/AINameData.json: bad JSON: "},
        {"not an object", "Config/AINameData.json", "[1,2]",
         "Config/AINameData.json: expected a JSON object, got an array"},
        {"no records", "Config/AINameData.json", "{}", "Config/AINameData.json: field records: missing"},
        {"record not an object", "Config/AINameData.json", R"({"records":[7]})",
         "Config/AINameData.json: record 0: expected an object, got an integer"},
        {"missing field", "Config/LevelData.json",
         lv + R"({"ID":4,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1 (ID 4): field Score: missing"},
        {"wrong type", "Config/LevelData.json",
         lv + R"({"ID":4,"Score":"10","Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1 (ID 4): field Score: expected an integer, got a string"},
        {"fraction", "Config/LevelData.json",
         lv + R"({"ID":4,"Score":1.5,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1 (ID 4): field Score: expected an integer, got a fractional number"},
        {"negative ID", "Config/LevelData.json",
         lv + R"({"ID":-4,"Score":1,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1: field ID: -4 is negative"},
        {"item list number", "Config/LevelData.json",
         lv + R"({"ID":4,"Score":0,"Number":"2","Reward":"x:1","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1 (ID 4): field Reward: 'x:1' is not a number"},
        {"number list", "Config/LevelData.json",
         lv + R"({"ID":4,"Score":0,"Number":"1,b","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: record 1 (ID 4): field Number: 'b' is not a number"},
        {"table member", "Config/DailyRewardData.json", R"({"records":[]})",
         "Config/DailyRewardData.json: field DataCount: missing"},
        {"int out of range", "Config/AchievementData.json", R"({"records":[{"ID":1,"Type":3000000000}]})",
         "Config/AchievementData.json: record 0 (ID 1): field Type: 3000000000 is out of range"},
        {"text row lacks a language", "Localization/text_config.json",
         R"({"texts":[{"id":1,"English":"a","Chinese":"b","Japanese":"c"},{"id":2,"English":"a","Chinese":"b"}]})",
         "Localization/text_config.json: record 1 (id 2): field Japanese: missing"},
        {"number beyond a double", "Config/LevelData.json",
         lv + R"({"ID":4,"Score":1e400,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0}]})",
         "Config/LevelData.json: bad JSON: "},
        {"text number beyond a double", "Localization/text_config.json", R"({"texts":[{"id":-1e400}]})",
         "Localization/text_config.json: bad JSON: "},
        {"bad mode", "Localization/language_config.json",
         R"({"LocalizationMode":5,"DefaultLanguageIndex":0,"LanguageList":[],"UseSystemLanguage":true,"SystemLanguageMap":[]})",
         "Localization/language_config.json: field LocalizationMode: 5 is neither 0 nor 1"},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that one broken file cannot cause the error expected from
        // the next.
        ResourceTree tree;
        if (c.content.empty())
            tree.Remove(c.file);
        else
            tree.Write(c.file, c.content);
        try {
            ConfigManger::Instance().Initialize();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ResourceError& e) {
            // Compares just the beginning, since some expected texts end where the JSON parser's
            // own wording follows.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.name;
            // The path in a message must be relative to the resource root, so the same fault reads
            // the same on every machine.
            EXPECT_EQ(std::string(e.what()).find(tree.Root()), std::string::npos)
                << "machine path in message";
        }
    }
}

TEST(ConfigLoad, FailedLoadKeepsPreviousTables) {
    ResourceTree tree;
    ConfigManger& c = ConfigManger::Instance();
    c.Initialize();
    LevelDataConfig* before = c.LevelData;
    // An unclosed brace breaks the shop file alone; the level file is still good.
    tree.Write("Config/ShopData.json", "{");
    EXPECT_THROW(c.LoadConfig(), ResourceError);
    // The same pointer as before: one bad file stops the whole replacement, so tables from two
    // different loads are never mixed and pointers held by callers stay valid.
    EXPECT_EQ(c.LevelData, before);
    EXPECT_EQ(c.ShopData->Count(), 9u);
}

TEST(ConfigLoad, TablesExistBeforeLoading) {
    LevelData d;
    d.ID = 1;
    d.Nums = {1, 9};
    // The test adds a row without calling Initialize, so the table must already exist. Nums is set
    // by hand and comes back as given, because nothing here runs the step that fills it from the
    // Number text.
    ConfigManger::Instance().LevelData->AddData(d);
    EXPECT_EQ(ConfigManger::Instance().LevelData->GetData(1)->Nums, (std::vector<int>{1, 9}));
}

}  // namespace
