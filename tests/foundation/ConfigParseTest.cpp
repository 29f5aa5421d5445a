// Text-field rules of the configuration tables and the keyed table base.
#include <gtest/gtest.h>

#include "foundation/config/ConfigParse.h"
#include "foundation/config/ConfigRecords.h"

namespace {

using Items = std::vector<ShopDataItem>;

// Covers the rules that turn table text into values, and the keyed table that holds the records.
// The parsing functions are checked directly by example, then AddData, GetData and GetDataList on
// a level table filled by hand. DeserializeDataMember joins the two: called after the rows are
// added, it parses their text fields and updates the table's totals.
TEST(ConfigParse, TextRules) {
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a\\nb/nc"), "a\nb\nc");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("no marker"), "no marker");
    EXPECT_TRUE(ConfigParse::StringIsNull(""));
    EXPECT_TRUE(ConfigParse::StringIsNull("0"));
    EXPECT_FALSE(ConfigParse::StringIsNull("00"));
    EXPECT_EQ(ConfigParse::DelQuotationMarks("\"quoted\""), "quoted");
    EXPECT_EQ(ConfigParse::DelQuotationMarks("mid\"dle"), "mid\"dle");
    // A lone quotation mark is both the first and the last character; it must be removed once,
    // leaving an empty text.
    EXPECT_EQ(ConfigParse::DelQuotationMarks("\""), "");
}

TEST(ConfigParse, StringAndNumberLists) {
    // "0" and an empty text both mean that no list is set, which is different from an empty list.
    EXPECT_FALSE(ConfigParse::ToStringList("0", ','));
    EXPECT_FALSE(ConfigParse::ToStringList("", ','));
    EXPECT_EQ(*ConfigParse::ToStringList("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(*ConfigParse::ToStringList("a,,", ','), (std::vector<std::string>{"a", ""}));

    // Number lists skip empty pieces, while the string lists above keep those in the middle.
    EXPECT_EQ(ConfigParse::ToIntList("1,2,,3", ','), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ConfigParse::ToIntList(" -4 ,+5", ','), (std::vector<int>{-4, 5}));
    EXPECT_TRUE(ConfigParse::ToIntList("0", ',').empty());
    EXPECT_EQ(ConfigParse::ToUintList("7,4294967295", ','), (std::vector<uint32_t>{7, 4294967295u}));
    // In turn: no number at all, letters after a digit, a value too large for an int, and a sign
    // without digits. Each rejects the whole list, not just the bad piece.
    for (const char* bad : {"1,x", "1,2a", "99999999999", "1,-"})
        EXPECT_THROW(ConfigParse::ToIntList(bad, ','), std::invalid_argument) << bad;
    EXPECT_THROW(ConfigParse::ToUintList("-1", ','), std::invalid_argument);
}

TEST(ConfigParse, ItemLists) {
    struct Case {
        const char* text;
        std::optional<Items> items;
    };
    // A piece counts when it has exactly two numbers, the prop type and the amount. In "1:3:5,2:1"
    // the first piece has three and is skipped, leaving one Boom.
    const Case cases[] = {
        {"1:3,4:1", Items{{EPropType::Tip, 3}, {EPropType::Swap, 1}}},
        {"1:3,", Items{{EPropType::Tip, 3}}},
        {"1:3:5,2:1", Items{{EPropType::Boom, 1}}},
        {"3", Items{}},  // set, but no piece with two numbers
        {"0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigParse::ToItemList(c.text), c.items) << c.text;

    try {
        ConfigParse::ToItemList("1:2,x:1");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The message quotes the whole piece, so the bad entry can be found in a long list.
        EXPECT_STREQ(e.what(), "'x:1' is not a number");
    }
}

TEST(ConfigBase, FirstKeyWinsAndListIsCachedOnce) {
    LevelDataConfig table;
    LevelData a;
    a.ID = 5;
    a.Score = 1;
    LevelData dup = a;
    dup.Score = 2;
    LevelData b;
    b.ID = 2;
    EXPECT_TRUE(table.AddData(a));
    EXPECT_FALSE(table.AddData(dup));
    EXPECT_TRUE(table.AddData(b));
    ASSERT_NE(table.GetData(5), nullptr);
    EXPECT_EQ(table.GetData(5)->Score, 1);
    EXPECT_EQ(table.GetData(99), nullptr);

    // Kept to show below that adding rows leaves existing records at the same address.
    const LevelData* stable = table.GetData(5);
    const auto& list = table.GetDataList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->ID, 5u);  // insertion order, not key order
    EXPECT_EQ(list[1]->ID, 2u);

    LevelData late;
    late.ID = 9;
    for (uint32_t i = 100; i < 200; ++i) {  // many adds: records must not move
        late.ID = i;
        table.AddData(late);
    }
    EXPECT_EQ(&table.GetDataList(), &list);
    // The list is built on the first call and not refreshed: it still has 2 entries while the
    // table holds 2 + 100. Rows meant for the list must be added before it is first asked for.
    EXPECT_EQ(table.GetDataList().size(), 2u);
    EXPECT_EQ(table.GetData(5), stable);
    EXPECT_EQ(table.Count(), 102u);
}

TEST(ConfigBase, PostLoadStepsOfTables) {
    LevelDataConfig levels;
    levels.MaxID = 4;
    for (uint32_t id : {2u, 9u, 3u}) {
        LevelData d;
        d.ID = id;
        d.Number = "1,,2";
        levels.AddData(d);
    }
    levels.DeserializeDataMember();
    // The greatest ID replaces the stored 4, although the row with 9 is neither first nor last.
    EXPECT_EQ(levels.MaxID, 9u);
    EXPECT_EQ(levels.GetData(3)->Nums, (std::vector<int>{1, 2}));
    EXPECT_FALSE(levels.GetData(3)->Awards);

    DailyRewardDataConfig daily;
    daily.DataCount = 10;  // counted up from the stored value
    for (uint32_t id : {1u, 2u}) {
        DailyRewardData d;
        d.ID = id;
        daily.AddData(d);
    }
    daily.DeserializeDataMember();
    // The stored 10 plus one for each of the two rows.
    EXPECT_EQ(daily.DataCount, 12);

    ConstStringData s;
    s.Content = "a\\nb";
    s.DeserializeMember();
    EXPECT_EQ(s.Content, "a\nb");
}

TEST(ConfigRecords, LanguagePickers) {
    ShopData d;
    d.NameCN = "cn";
    d.NameEN = "en";
    d.NameJP = "jp";
    d.DesCN = "dcn";
    d.DesEN = "den";
    d.DesJP = "djp";
    struct Case {
        EAppLanguage language;
        const char* name;
        const char* des;
    };
    // Default reads as English, and a value outside the enum gives empty texts instead of falling
    // back to a language.
    const Case cases[] = {{EAppLanguage::Default, "en", "den"},
                          {EAppLanguage::English, "en", "den"},
                          {EAppLanguage::Chinese, "cn", "dcn"},
                          {EAppLanguage::JP, "jp", "djp"},
                          {static_cast<EAppLanguage>(9), "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(d.Name(c.language), c.name);
        EXPECT_EQ(d.Des(c.language), c.des);
    }
    EXPECT_EQ(AppLanguageFromIndex(1), EAppLanguage::Chinese);
    EXPECT_EQ(AppLanguageFromIndex(2), EAppLanguage::JP);
    // Index 0 and a negative index both give English.
    EXPECT_EQ(AppLanguageFromIndex(0), EAppLanguage::English);
    EXPECT_EQ(AppLanguageFromIndex(-1), EAppLanguage::English);
}

}  // namespace
