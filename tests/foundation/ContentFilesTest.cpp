// Validation of the shipped content: configuration tables and localization files parse, carry every field
// with the right JSON type, and hold together (ids, item lists, tiers, texts the code asks for by id).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {

// The macro must already be defined as something a path can be built from, such as a string
// literal. Names like "Config/ShopData.json" are joined to it, so they have to stay relative: an
// absolute name would replace this root instead of extending it.
const std::filesystem::path kResources = TENFOLD_SOURCE_RESOURCES;

// Failures are recorded with ADD_FAILURE, not ASSERT, because ASSERT expands to a bare return and
// cannot be used in a function that returns a value. The test therefore carries on with a null
// json, and callers have to check the shape of the result before they index into it.
json LoadJson(const std::string& relative) {
    const auto path = kResources / relative;
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return json();
    }
    // The parser throws on a syntax error and also on anything but whitespace after the document.
    // Catching it here turns that into a failure naming the file, with the parser's own message
    // giving the position.
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        ADD_FAILURE() << path << ": " << e.what();
        return json();
    }
}

// A prop item list "type:amount,type:amount"; "0" and "" mean none. The content is held to a stricter
// form than the game's reader accepts: no empty pieces, prop types 1..4, positive amounts.
using Items = std::vector<std::pair<int, int>>;
// A non-empty run of decimal digits, read as a number.
std::optional<int> Digits(const std::string& text) {
    // Nine digits at most keeps the value at or below 999999999, which fits a 32-bit int, so
    // std::stoi cannot throw out_of_range. Empty text is refused here because stoi would throw on
    // it too.
    if (text.empty() || text.size() > 9) return std::nullopt;
    // Each character is checked because stoi alone is too lenient: it skips leading spaces, takes
    // a sign and stops quietly at the first non-digit, so " 1", "+1" and "1x" would all read as 1.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(text);
}

// The result has three states that callers must keep apart: nullopt for a malformed list, an empty
// vector for "no items", and otherwise the pairs in text order. A type listed twice is not
// rejected or merged, so "1:3,1:2" gives two entries.
std::optional<Items> ParseItems(const std::string& text) {
    Items items;
    if (text.empty() || text == "0") return items;
    size_t start = 0;
    // For "1:3,4:1" the first pass finds the comma at 3, takes "1:3" and sets start to 4; the
    // second finds no comma, takes "4:1" and leaves. The exit test sits after the piece is parsed,
    // so a trailing comma still produces one more piece: "1:3," yields an empty one, which has no
    // colon and fails.
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Splitting at the first colon leaves any further colon in the amount, so "1:3:5" becomes
        // type "1" and amount "3:5", which Digits refuses.
        const size_t colon = part.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const auto type = Digits(part.substr(0, colon));
        const auto amount = Digits(part.substr(colon + 1));
        // The two has-value tests must come first, since the range tests dereference the
        // optionals. One bad piece rejects the whole list, even when earlier pieces were fine.
        if (!type || !amount || *type < 1 || *type > 4 || *amount <= 0) return std::nullopt;
        items.emplace_back(*type, *amount);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// Adds the counts without weighing the prop type: "1:3,4:1" gives 4. An empty list gives 0.
int TotalAmount(const Items& items) {
    int sum = 0;
    for (const auto& [type, amount] : items) sum += amount;
    return sum;
}

// The placeholders ({0}, {1}, ...) a text uses, so the languages of one text can be compared.
std::set<std::string> Placeholders(const std::string& text) {
    // Being a set, it ignores order and repetition, so "{0} of {1}" and "{1}: {0}, {0}" compare
    // equal. That lets translations reorder their words freely.
    std::set<std::string> found;
    // The search resumes one past the opening brace, not past the closing one. In "{{0}" the first
    // brace encloses "{0", which is not a number, but the second brace is still found and gives
    // "{0}".
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // With no closing brace after this point, no later opening brace can have one either, so
        // the scan can stop.
        if (close == std::string::npos) break;
        // Only digits between the braces count, so "{}" and "{name}" are ignored. The raw text is
        // stored, which makes "{00}" different from "{0}".
        if (Digits(text.substr(open + 1, close - open - 1)))
            found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

enum class Kind { Int, String };
struct Field {
    const char* name;
    Kind kind;
};
// Describes one table for ContentTable. Every name in itemLists must also appear in fields as a
// String, because the test looks those keys up without checking again that they exist.
struct TableSchema {
    const char* file;
    std::vector<Field> fields;
    std::vector<const char*> itemLists;  // string fields holding prop item lists
    const char* extraMember;             // table-level integer member, or nullptr
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as TableSchema. With it, the parameter prints as its file name; otherwise the struct
// would be shown as raw bytes.
void PrintTo(const TableSchema& schema, std::ostream* os) {
    *os << schema.file;
}

// The list is built on the first call, so it does not depend on the order in which globals are
// initialized. Each entry becomes one test instance, and its fields must name the complete key set
// of a record: adding a column to a table means adding it here as well.
const std::vector<TableSchema>& Schemas() {
    static const std::vector<TableSchema> schemas = {
        {"Config/AchievementData.json",
         {{"ID", Kind::Int},
          {"Type", Kind::Int},
          {"Value", Kind::Int},
          {"Icon", Kind::String},
          {"AwardTip", Kind::Int},
          {"AwardBomb", Kind::Int},
          {"AwardUndo", Kind::Int},
          {"AwardSwap", Kind::Int},
          {"NameCN", Kind::String},
          {"NameEN", Kind::String},
          {"DesProCN", Kind::String},
          {"DesProEN", Kind::String},
          {"DesEndCN", Kind::String},
          {"DesEndEN", Kind::String},
          {"NameJP", Kind::String},
          {"DesProJP", Kind::String},
          {"DesEndJP", Kind::String},
          {"ShowProgress", Kind::Int}},
         {},
         nullptr},
        {"Config/ShopData.json",
         {{"ID", Kind::Int},
          {"Items", Kind::String},
          {"Icon", Kind::String},
          {"NameCN", Kind::String},
          {"NameEN", Kind::String},
          {"NameJP", Kind::String},
          {"DesCN", Kind::String},
          {"DesEN", Kind::String},
          {"DesJP", Kind::String}},
         {"Items"},
         nullptr},
        {"Config/AINameData.json",
         {{"ID", Kind::Int}, {"Name", Kind::String}, {"Country", Kind::String}},
         {},
         nullptr},
        {"Config/RankData.json",
         {{"ID", Kind::Int},
          {"Icon", Kind::String},
          {"NameCN", Kind::String},
          {"NameEN", Kind::String},
          {"NameJP", Kind::String},
          {"MinScore", Kind::Int},
          {"MaxScore", Kind::Int},
          {"Reward", Kind::String}},
         {"Reward"},
         nullptr},
        {"Config/DailyRewardData.json",
         {{"ID", Kind::Int}, {"NorReward", Kind::String}, {"AdvReward", Kind::String}},
         {"NorReward", "AdvReward"},
         "DataCount"},
        {"Config/LevelData.json",
         {{"ID", Kind::Int},
          {"Score", Kind::Int},
          {"Number", Kind::String},
          {"Reward", Kind::String},
          {"MergeCount1", Kind::Int},
          {"MergeCount2", Kind::Int}},
         {"Reward"},
         "MaxID"},
    };
    return schemas;
}

// Parses each file once and keeps its "records" member for later calls. The returned reference
// stays valid because std::map does not move its elements when others are inserted. A file that
// failed to load is cached as an empty array, so the load error is reported at the first request
// and later callers just see no rows.
const json& Records(const std::string& file) {
    static std::map<std::string, json> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        json doc = LoadJson(file);
        // The is_object test covers the null document that LoadJson returns on failure. Whether
        // "records" really is an array is checked by ContentTable, not here.
        json records = doc.is_object() && doc.contains("records") ? doc["records"] : json::array();
        it = cache.emplace(file, std::move(records)).first;
    }
    return it->second;
}

// ---------------------------------------------------------------------------------------------------------
// The validator's own item-list rule, so a lenient checker cannot wave bad content through.

TEST(ContentItemLists, ParserAcceptsOnlyWellFormedLists) {
    struct Case {
        const char* text;
        bool valid;
        int count;
    };
    // The bad cases each reach a different refusal: "1:3," has an empty last piece, "1:" and ":3"
    // lack a number, "5:1" and "0:1" leave the type range, "1:0" has no amount, "1;3" has no
    // colon, and " 1:3" has a space that Digits refuses.
    const Case cases[] = {
        {"0", true, 0},     {"", true, 0},      {"1:3", true, 1},  {"1:3,4:1", true, 2},
        {"1:3,", false, 0}, {"1:", false, 0},   {":3", false, 0},  {"1:3:5,2:1", false, 0},
        {"5:1", false, 0},  {"0:1", false, 0},  {"1:0", false, 0}, {"a:1", false, 0},
        {"1;3", false, 0},  {" 1:3", false, 0},
    };
    for (const auto& c : cases) {
        const auto items = ParseItems(c.text);
        EXPECT_EQ(items.has_value(), c.valid) << "'" << c.text << "'";
        // The size is compared only when the list was accepted and should have been. A wrong
        // verdict is already reported by the line before, and reading the size of a nullopt would
        // be undefined.
        if (items && c.valid) {
            EXPECT_EQ(static_cast<int>(items->size()), c.count) << "'" << c.text << "'";
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Every table: parses, has its members, every record carries exactly its fields with the right type.

class ContentTable : public ::testing::TestWithParam<TableSchema> {};

// Loads the document itself instead of using Records, because it also needs the members that stand
// beside "records". The ASSERT checks end just this table's instance, while the EXPECT checks let
// the loop go on and report further bad records in the same run.
TEST_P(ContentTable, RecordsHaveExactlyTheirFieldsAndUniqueIds) {
    const TableSchema& schema = GetParam();
    const json doc = LoadJson(schema.file);
    ASSERT_TRUE(doc.is_object()) << schema.file;
    ASSERT_TRUE(doc.contains("records") && doc["records"].is_array()) << schema.file << ": records";
    // The two tables that name an extra member, DailyRewardData and LevelData, must carry it as an
    // integer; for the others the pointer is null and the check is skipped.
    if (schema.extraMember) {
        ASSERT_TRUE(doc.contains(schema.extraMember)) << schema.file << ": " << schema.extraMember;
        EXPECT_TRUE(doc[schema.extraMember].is_number_integer()) << schema.file << ": " << schema.extraMember;
    }
    // An empty array would let the loop below pass without checking anything.
    ASSERT_FALSE(doc["records"].empty()) << schema.file;

    std::set<long long> ids;
    for (const json& rec : doc["records"]) {
        ASSERT_TRUE(rec.is_object()) << schema.file;
        // The label is built before ID has been checked, so a missing ID falls back to null and
        // prints as "null". The lookup throws on anything but an object, which is why it has to
        // follow the is_object assertion.
        const std::string where = std::string(schema.file) + " record " + rec.value("ID", json()).dump();
        // Equal counts together with the contains check below prove that the key sets match. A
        // misspelt key keeps the count right but fails as missing; an added key passes the
        // contains checks but fails here.
        EXPECT_EQ(rec.size(), schema.fields.size()) << where << ": unexpected extra keys";
        for (const Field& f : schema.fields) {
            // This has to be an ASSERT: the record is const, and operator[] on a const json with
            // an absent key is undefined behaviour.
            ASSERT_TRUE(rec.contains(f.name)) << where << ": missing " << f.name;
            const json& v = rec[f.name];
            // is_number_integer looks at how the value is written, so 3 passes while 3.0 and "3"
            // do not.
            const bool typed = f.kind == Kind::Int ? v.is_number_integer() : v.is_string();
            EXPECT_TRUE(typed) << where << ": " << f.name << " has the wrong JSON type";
        }
        const json& id = rec["ID"];
        // The type check in the loop above does not stop the test, so it is repeated as an ASSERT
        // here; reading a string as a number would throw.
        ASSERT_TRUE(id.is_number_integer()) << where;
        EXPECT_GT(id.get<long long>(), 0) << where;
        EXPECT_TRUE(ids.insert(id.get<long long>()).second) << where << ": duplicate id";
        for (const char* list : schema.itemLists) {
            // A value of the wrong type was already reported by the field loop; skipping it avoids
            // the exception that get would throw.
            if (!rec[list].is_string()) continue;
            // "0" and the empty string pass here, since they are valid ways to say "none". The
            // tests for ranks, daily rewards and offers add their own demand for a non-empty list.
            EXPECT_TRUE(ParseItems(rec[list].get<std::string>()).has_value())
                << where << ": " << list << " = '" << rec[list].get<std::string>() << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTables, ContentTable, ::testing::ValuesIn(Schemas()),
                         [](const ::testing::TestParamInfo<TableSchema>& info) {
                             // "Config/ShopData.json" becomes "ShopData". GoogleTest requires
                             // parameter names to be unique and made of letters, digits and
                             // underscores, so file stems in Schemas() have to meet that too.
                             std::string name = std::filesystem::path(info.param.file).stem().string();
                             return name;
                         });

// ---------------------------------------------------------------------------------------------------------
// Achievements

enum AchType {
    // These numbers are the values of the Type column in AchievementData.json. The enum is
    // unscoped so that its members convert to int without a cast, both in the expected table and
    // when compared with the JSON.
    TotalMerge = 2,
    WinGameClassic = 4,
    WinGameDynamic = 5,
    WinGameSurvival = 6,
    TotalWinGame = 7,
    TotalGameTimer = 8,
    MergeWhitoutUndo = 9,
    MergeWhitoutTip = 10,
    CompleteAchieve = 12,
    WinGameCasual = 13,
    MergeWhitoutBomb = 14,
    MergeWhitoutSwap = 15,
    TotalScore = 16,
};

TEST(ContentAchievements, RowsMatchTheirAnalyticsEvents) {
    // Each id sends a fixed analytics event whose name says what was achieved; the row must watch that
    // counter (and, where the name carries a number, use that target).
    struct Expect {
        unsigned id;
        int type;
        int value;  // 0: the event name carries no target
        const char* event;
    };
    // Targets repeat the number in the event name. For the time events that number is converted to
    // seconds: half an hour is 1800 and three hours is 10800.
    const Expect expected[] = {
        {1001, TotalMerge, 10, "achievement_10pairs"},
        {1002, TotalMerge, 200, "achievement_200pairs"},
        {1003, TotalMerge, 500, "achievement_500pairs"},
        {1004, TotalMerge, 1000, "achievement_1000pairs"},
        {1005, TotalScore, 1000, "achievement_1000points"},
        {1006, TotalScore, 5000, "achievement_5000points"},
        {1007, TotalScore, 10000, "achievement_10000points"},
        {1008, TotalScore, 50000, "achievement_50000points"},
        {1009, TotalScore, 100000, "achievement_100000points"},
        {1010, WinGameClassic, 1, "achievement_classicfirstwin"},
        {1011, WinGameDynamic, 1, "achievement_dynamicfirstwin"},
        {1012, WinGameSurvival, 1, "achievement_survivalfirstwin"},
        {1013, WinGameCasual, 1, "achievement_casualfirstwin"},
        {1014, TotalWinGame, 5, "achievement_5victory"},
        {1015, TotalWinGame, 15, "achievement_15victory"},
        {1016, TotalWinGame, 30, "achievement_30victory"},
        {1017, TotalWinGame, 50, "achievement_50victory"},
        {1018, TotalWinGame, 70, "achievement_70victory"},
        {1019, TotalWinGame, 100, "achievement_100victory"},
        {1020, TotalGameTimer, 1800, "achievement_halfhtime"},
        {1021, TotalGameTimer, 3600, "achievement_1htime"},
        {1022, TotalGameTimer, 7200, "achievement_2htime"},
        {1023, TotalGameTimer, 10800, "achievement_3htime"},
        {1024, MergeWhitoutUndo, 0, "achievement_undosnoitems"},
        {1025, MergeWhitoutTip, 0, "achievement_hintsnoitems"},
        {1026, MergeWhitoutBomb, 0, "achievement_bombsnoitems"},
        {1027, CompleteAchieve, 5, "achievement_5sum"},
        {1028, CompleteAchieve, 10, "achievement_10sum"},
        {1029, CompleteAchieve, 15, "achievement_15sum"},
        {1030, CompleteAchieve, 20, "achievement_20sum"},
        {1031, MergeWhitoutSwap, 0, "achievement_swapsnoitems"},
        {1032, TotalScore, 500000, "achievement_500000points"},
        {1033, TotalScore, 750000, "achievement_750000points"},
        {1034, TotalScore, 1000000, "achievement_1000000points"},
    };
    const json& rows = Records("Config/AchievementData.json");
    std::map<unsigned, json> byId;
    // Indexing by id makes the checks independent of row order. If an id were listed twice the
    // later row would win here; the duplicate itself is reported by ContentTable.
    for (const json& r : rows) byId[r.at("ID").get<unsigned>()] = r;

    // The map iterates in ascending id order, so the collected ids can be compared directly with
    // the counted-up list. One comparison thus catches both missing and surplus ids.
    std::vector<unsigned> ids;
    for (const auto& [id, r] : byId) ids.push_back(id);
    std::vector<unsigned> wanted;
    for (unsigned id = 1001; id <= 1034; ++id) wanted.push_back(id);
    EXPECT_EQ(ids, wanted) << "achievement ids must be exactly 1001..1034";

    for (const Expect& e : expected) {
        auto it = byId.find(e.id);
        ASSERT_NE(it, byId.end()) << e.id;
        const json& r = it->second;
        EXPECT_EQ(r["Type"].get<int>(), e.type) << e.id << " (" << e.event << ")";
        // The four item-free merge rows have no number in their event name, so their target only
        // has to be positive.
        if (e.value) {
            EXPECT_EQ(r["Value"].get<int>(), e.value) << e.id << " (" << e.event << ")";
        } else {
            EXPECT_GT(r["Value"].get<int>(), 0) << e.id << " (" << e.event << ")";
        }
    }
}

TEST(ContentAchievements, TextsIconsAndAwardsAreComplete) {
    const json& rows = Records("Config/AchievementData.json");
    std::set<std::string> icons;
    for (const json& r : rows) {
        const auto id = r.at("ID").get<unsigned>();
        for (const char* key : {"NameCN", "NameEN", "NameJP", "DesProCN", "DesProEN", "DesProJP", "DesEndCN",
                                "DesEndEN", "DesEndJP"}) {
            const auto text = r.at(key).get<std::string>();
            EXPECT_FALSE(text.empty()) << id << " " << key;
            // Achievement texts are shown as they stand; a placeholder would reach the player.
            EXPECT_EQ(text.find('{'), std::string::npos) << id << " " << key << ": " << text;
        }
        const auto icon = r.at("Icon").get<std::string>();
        EXPECT_FALSE(icon.empty()) << id;
        // insert reports false when the icon is already in the set, which marks the second
        // achievement that uses it.
        EXPECT_TRUE(icons.insert(icon).second) << id << ": icon " << icon << " used twice";
        int awards = 0;
        for (const char* key : {"AwardTip", "AwardBomb", "AwardUndo", "AwardSwap"}) {
            // Each award is checked by itself because the sum below could hide a negative one: 3
            // and -1 still add up to more than zero.
            EXPECT_GE(r.at(key).get<int>(), 0) << id << " " << key;
            awards += r.at(key).get<int>();
        }
        EXPECT_GT(awards, 0) << id << ": an achievement should reward something";
        const int show = r.at("ShowProgress").get<int>();
        EXPECT_TRUE(show == 0 || show == 1) << id;
    }
}

TEST(ContentAchievements, TargetsRiseInTiersAndCanBeReached) {
    const json& rows = Records("Config/AchievementData.json");
    std::map<int, std::vector<std::pair<unsigned, int>>> byType;  // type -> (id, value) in id order
    // Counts every row except the CompleteAchieve ones. With the 34 rows listed in the previous
    // test, four of which are of that type, this gives 30, and the highest collector target of 20
    // is within reach.
    int countable = 0;
    for (const json& r : rows) {
        const int type = r.at("Type").get<int>();
        byType[type].emplace_back(r.at("ID").get<unsigned>(), r.at("Value").get<int>());
        if (type != CompleteAchieve) ++countable;
    }
    for (auto& [type, list] : byType) {
        // Pairs sort by id first, so the targets are compared in id order whatever the order of
        // the rows. For TotalScore this puts 1032 right after 1009, and 500000 must exceed 100000.
        // A type with a single row has nothing to compare.
        std::sort(list.begin(), list.end());
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(list[i - 1].second, list[i].second)
                << "type " << type << ": id " << list[i].first << " should ask for more than id "
                << list[i - 1].first;
    }
    // Completing achievements counts only the others, so the last collector tier must be reachable.
    for (const auto& [id, value] : byType[CompleteAchieve])
        EXPECT_LE(value, countable) << id << " asks for more achievements than exist";
}

// ---------------------------------------------------------------------------------------------------------
// Levels

TEST(ContentLevels, PlantedPairsFallAsLevelsRise) {
    const json& rows = Records("Config/LevelData.json");
    // This must stop the test, because front() and back() at the end need at least one row.
    ASSERT_GE(rows.size(), 30u);
    // One more than the cap of 13, so the comparison with the previous level cannot fail for level
    // 1 and an excessive first value is reported by the cap check alone.
    int previousPairs = 14;
    // Starting from zero forces level 1 to have a positive score; after that each score must be
    // strictly higher than the last.
    int previousScore = 0;
    int awarded = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& r = rows[i];
        const int id = r.at("ID").get<int>();
        EXPECT_EQ(id, static_cast<int>(i) + 1) << "levels are numbered 1.. in order";
        // A board of 27 cells holds at most 13 planted pairs; more cannot be planted.
        const int pairs = r.at("MergeCount1").get<int>();
        EXPECT_GE(pairs, 1) << "level " << id;
        EXPECT_LE(pairs, 13) << "level " << id;
        EXPECT_LE(pairs, previousPairs) << "level " << id << " is easier than the one before";
        previousPairs = pairs;
        const auto number = r.at("Number").get<std::string>();
        // The text must be the plain decimal form of the count: for 7 pairs "7" passes and "07"
        // does not.
        EXPECT_EQ(number, std::to_string(pairs)) << "level " << id << ": Number and MergeCount1 disagree";
        const int score = r.at("Score").get<int>();
        EXPECT_GT(score, previousScore) << "level " << id;
        previousScore = score;
        EXPECT_GE(r.at("MergeCount2").get<int>(), 0) << "level " << id;
        // A malformed reward is simply not counted here, because ContentTable reports it. "0"
        // parses to an empty list and does not count as an award either.
        const auto items = ParseItems(r.at("Reward").get<std::string>());
        if (items && !items->empty()) ++awarded;
    }
    EXPECT_GE(awarded, 5) << "some levels should hand out props";
    // The loop allows equal neighbours, so 13, 13, 12 is fine but a table of nothing but 13 would
    // pass as well. This comparison requires a real drop between the first and last level.
    EXPECT_LT(rows.back().at("MergeCount1").get<int>(), rows.front().at("MergeCount1").get<int>());
}

// ---------------------------------------------------------------------------------------------------------
// Rank tiers

TEST(ContentRanks, TiersAreContiguousAndRising) {
    const json& rows = Records("Config/RankData.json");
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows.front().at("MinScore").get<int>(), 0) << "the first tier starts at zero points";
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& r = rows[i];
        const int id = r.at("ID").get<int>();
        EXPECT_EQ(id, static_cast<int>(i) + 1) << "tiers are compared by id, so ids follow the score order";
        EXPECT_LT(r.at("MinScore").get<int>(), r.at("MaxScore").get<int>()) << "tier " << id;
        // A tier covers MinScore <= score < MaxScore: the next tier must start exactly at this MaxScore.
        if (i > 0) {
            // Example: if one tier runs from 0 to 100, the next must start at 100, and a score of
            // exactly 100 belongs to the second. A start of 101 would leave 100 without a tier,
            // and 99 would put that score in two.
            EXPECT_EQ(r.at("MinScore").get<int>(), rows[i - 1].at("MaxScore").get<int>()) << "tier " << id;
        }
        const auto items = ParseItems(r.at("Reward").get<std::string>());
        // The first tier gets no exemption: it needs a non-empty reward like the rest.
        EXPECT_TRUE(items && !items->empty()) << "tier " << id << ": rising into a tier grants its props";
        for (const char* key : {"NameCN", "NameEN", "NameJP", "Icon"})
            EXPECT_FALSE(r.at(key).get<std::string>().empty()) << "tier " << id << " " << key;
    }
    // With a start at zero and no gaps, this bound means that every score from 0 to 999999 falls
    // into exactly one tier.
    EXPECT_GE(rows.back().at("MaxScore").get<int>(), 1000000);
}

// ---------------------------------------------------------------------------------------------------------
// Rival names

TEST(ContentRivals, EnoughNamesWithCountryCodes) {
    const json& rows = Records("Config/AINameData.json");
    EXPECT_GE(rows.size(), 200u);
    // Checks the form alone, two capital ASCII letters: "us" and "USA" fail, while an unassigned
    // pair such as "ZZ" passes.
    auto isCountry = [](const std::string& code) {
        return code.size() == 2 &&
               std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    std::set<std::string> names;
    std::set<std::string> countries;
    for (const json& r : rows) {
        const auto name = r.at("Name").get<std::string>();
        const auto code = r.at("Country").get<std::string>();
        EXPECT_FALSE(name.empty()) << r["ID"];
        EXPECT_TRUE(names.insert(name).second) << "rival name " << name << " used twice";
        EXPECT_TRUE(isCountry(code)) << name << ": country '" << code << "'";
        countries.insert(code);
    }
    // The set counts distinct codes, so many rivals from one country add just one to it.
    EXPECT_GE(countries.size(), 20u) << "rivals should come from many countries";
}

// ---------------------------------------------------------------------------------------------------------
// Daily rewards

TEST(ContentDailyRewards, SevenGrowingDays) {
    // Records keeps only the array, so the whole document is loaded to reach DataCount. The
    // default of -1 makes a missing member fail rather than pass as zero.
    const json doc = LoadJson("Config/DailyRewardData.json");
    // The loader adds one per record to the stored count, so the file must start from zero.
    EXPECT_EQ(doc.value("DataCount", -1), 0);
    const json& rows = Records("Config/DailyRewardData.json");
    // Exactly seven rows are required before going on; totals.back() and the dereferenced
    // max_element below need a filled vector.
    ASSERT_EQ(rows.size(), 7u);
    std::vector<int> totals;
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& r = rows[i];
        EXPECT_EQ(r.at("ID").get<int>(), static_cast<int>(i) + 1) << "days are offered by id 1..7";
        const auto normal = ParseItems(r.at("NorReward").get<std::string>());
        const auto advert = ParseItems(r.at("AdvReward").get<std::string>());
        // Both lists are dereferenced below, so a malformed one has to end the test here.
        ASSERT_TRUE(normal && advert) << "day " << i + 1;
        EXPECT_FALSE(normal->empty()) << "day " << i + 1;
        EXPECT_FALSE(advert->empty()) << "day " << i + 1 << ": watching the advert should add something";
        // The dialog has four prop cells; the merged list has at most one entry per prop type.
        EXPECT_LE(normal->size(), 4u) << "day " << i + 1;
        // Only the normal reward enters the totals; the advert reward is not part of the growth
        // check.
        totals.push_back(TotalAmount(*normal));
    }
    // Days in between may dip, and ties with the last day are allowed: totals of 3, 2, 4, 4, 5, 6,
    // 6 pass. The strict comparison with day 1 that follows rules out seven equal days.
    EXPECT_EQ(totals.back(), *std::max_element(totals.begin(), totals.end())) << "day 7 is the big one";
    EXPECT_GT(totals.back(), totals.front());
}

// ---------------------------------------------------------------------------------------------------------
// Offer rows

TEST(ContentOffers, PropAdvertOffersMatchTheRemoteDefaults) {
    // The remote configuration replaces the first count of these rows; its built-in defaults are
    // 3 hints, 1 bomb, 3 undos and 2 swaps, so the rows must already say the same.
    struct Offer {
        unsigned id;
        int type;
        int amount;
        const char* icon;
    };
    // Each prop type has two rows that must agree, for example 13 and 25 for type 1. A change to a
    // default amount therefore has to be made in both rows of ShopData.json and here.
    const Offer offers[] = {
        {13, 1, 3, "Shop_hint"}, {25, 1, 3, "Shop_hint"}, {14, 2, 1, "Shop_bomb"}, {26, 2, 1, "Shop_bomb"},
        {15, 3, 3, "Shop_undo"}, {27, 3, 3, "Shop_undo"}, {48, 4, 2, "Shop_swap"}, {49, 4, 2, "Shop_swap"},
    };
    std::map<unsigned, json> byId;
    for (const json& r : Records("Config/ShopData.json")) byId[r.at("ID").get<unsigned>()] = r;

    for (const Offer& o : offers) {
        auto it = byId.find(o.id);
        ASSERT_NE(it, byId.end()) << "offer " << o.id;
        const json& r = it->second;
        const auto items = ParseItems(r.at("Items").get<std::string>());
        // Exactly one pair is required, which also makes the front() call on the next line valid.
        ASSERT_TRUE(items && items->size() == 1u) << "offer " << o.id;
        EXPECT_EQ(items->front(), std::make_pair(o.type, o.amount)) << "offer " << o.id;
        EXPECT_EQ(r.at("Icon").get<std::string>(), o.icon) << "offer " << o.id;
        // The prop video dialog formats name and description with the offer's count.
        for (const char* key : {"NameCN", "NameEN", "NameJP", "DesCN", "DesEN", "DesJP"})
            EXPECT_EQ(Placeholders(r.at(key).get<std::string>()), std::set<std::string>{"{0}"})
                << "offer " << o.id << " " << key;
    }
    // These two rows are held to less than the offers above: their texts and icon must be present,
    // but placeholders are not compared.
    for (unsigned id : {40u, 50u}) {
        auto it = byId.find(id);
        ASSERT_NE(it, byId.end()) << "offer " << id;
        for (const char* key : {"NameCN", "NameEN", "NameJP", "DesCN", "DesEN", "DesJP", "Icon"})
            EXPECT_FALSE(it->second.at(key).get<std::string>().empty()) << "offer " << id << " " << key;
    }
    // The loop above has already asserted that id 40 exists, so operator[] finds the row and does
    // not insert an empty one.
    const auto box = ParseItems(byId[40].at("Items").get<std::string>());
    EXPECT_TRUE(box && !box->empty() && box->size() <= 4u) << "the advert-count box shows up to four props";
}

// ---------------------------------------------------------------------------------------------------------
// Localization

TEST(ContentLocalization, LanguageConfigIsTheAgreedOne) {
    // The whole document is compared, so an added key or a changed array order fails, while the
    // order of keys in an object does not matter. Each LanguageIndex is a position in
    // LanguageList: "zh" maps to 1, which is Chinese.
    const json expected = json::parse(R"({"LocalizationMode":0,"DefaultLanguageIndex":0,
        "LanguageList":["English","Chinese","Japanese"],"UseSystemLanguage":true,
        "SystemLanguageMap":[{"SystemLanguage":"en","LanguageIndex":0},{"SystemLanguage":"zh","LanguageIndex":1},
                             {"SystemLanguage":"ja","LanguageIndex":2}],"UIPath":[]})");
    EXPECT_EQ(LoadJson("Localization/language_config.json"), expected);
}

// These names serve as the keys in the text and sprite rows, so they must match LanguageList in
// the expected configuration above. The first one supplies the reference when placeholders are
// compared.
const std::vector<std::string> kLanguages = {"English", "Chinese", "Japanese"};

// Returns the rows keyed by id, leaving out those without an integer id after reporting them, so
// callers can rely on each row being an object. Of two rows with the same id the first is kept,
// because emplace does not overwrite.
std::map<int, json> TextRows() {
    std::map<int, json> rows;
    const json doc = LoadJson("Localization/text_config.json");
    if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_array()) {
        ADD_FAILURE() << "text_config.json has no texts array";
        return rows;
    }
    for (const json& row : doc["texts"]) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer()) {
            ADD_FAILURE() << "text row without an integer id: " << row.dump();
            continue;
        }
        const int id = row["id"].get<int>();
        EXPECT_TRUE(rows.emplace(id, row).second) << "text id " << id << " listed twice";
    }
    return rows;
}

TEST(ContentLocalization, EveryTextHasEveryLanguageWithTheSamePlaceholders) {
    const auto rows = TextRows();
    ASSERT_FALSE(rows.empty());
    for (const auto& [id, row] : rows) {
        // Three languages plus id make four keys. Together with the contains check for each
        // language this shows that the row holds nothing else.
        EXPECT_EQ(row.size(), kLanguages.size() + 1)
            << "text " << id << ": keys other than id and the languages";
        // An optional separates "no language read yet" from "the first language has no
        // placeholders". With a plain empty set, a {0} that appears in Chinese but not in English
        // would be taken as the reference instead of being reported.
        std::optional<std::set<std::string>> placeholders;
        for (const auto& lang : kLanguages) {
            ASSERT_TRUE(row.contains(lang) && row[lang].is_string()) << "text " << id << " " << lang;
            const auto text = row[lang].get<std::string>();
            EXPECT_FALSE(text.empty()) << "text " << id << " " << lang;
            const auto found = Placeholders(text);
            if (!placeholders) {
                placeholders = found;
            } else {
                EXPECT_EQ(found, *placeholders) << "text " << id << " " << lang << ": " << text;
            }
        }
    }
}

TEST(ContentLocalization, TextsTheCodeAsksForArePresent) {
    struct Wanted {
        int id;
        bool formatted;  // the game fills {0} into it
        const char* where;
    };
    // An entry marked true must contain {0} and no other numbered placeholder; one marked false
    // must contain none. The description is used in failure messages and does not affect the
    // check.
    const Wanted wanted[] = {
        {1001, false, "message box: confirm restarting from the pause dialog"},
        {1002, false, "message box default Yes label; delete-account confirm label"},
        {1003, false, "message box default No label"},
        {1004, false, "prop name Tip in the prop descriptions"},
        {1005, false, "prop name Boom in the prop descriptions"},
        {1006, false, "prop name Undo in the prop descriptions"},
        {1007, false, "prop name Swap in the prop descriptions"},
        {2001, false, "pause dialog text in Classic"},
        {2002, false, "pause dialog text in Dynamic"},
        {2003, false, "pause dialog text in Survival"},
        {2004, false, "pause dialog text in Easy"},
        {2014, false, "toast after a rating below five stars"},
        {2016, false, "advert-count box button when the box can be taken"},
        {2017, false, "advert-count box button otherwise"},
        {2019, false, "message box: quit the game (back key with nothing to close)"},
        {2021, false, "toast: bomb confirmed without a centre"},
        {2022, false, "leaderboard name of a player without data"},
        {2023, true, "leaderboard percentile of the player's rank"},
        {2024, true, "reward dialog text on rising into a tier (tier name)"},
        {2025, false, "toast after logging out"},
        {2029, true, "reward dialog: adverts still needed for the box"},
        {2030, false, "reward dialog: the box is ready"},
        {2031, false, "toast: today's rewarded adverts are used up"},
        {2032, false, "reward wheel spin button"},
        {4100, false, "toast: the hint found no pair"},
        {4101, true, "Dynamic refresh offer text (the multiple)"},
        {4104, false, "toast: no rewarded advert ready"},
        {4201, false, "mode tip title, Classic"},
        {4202, false, "mode tip title, Dynamic"},
        {4203, false, "mode tip title, Survival"},
        {4204, false, "mode tip text, Classic"},
        {4205, false, "mode tip text, Dynamic"},
        {4206, false, "mode tip text, Survival"},
        {4210, false, "mode tip title, Easy"},
        {4211, false, "mode tip text, Easy"},
        {4212, false, "morning reminder title, first set"},
        {4213, false, "morning reminder content, first set"},
        {4214, false, "morning reminder title, second set"},
        {4215, false, "morning reminder content, second set"},
        {4216, false, "afternoon reminder title, first set"},
        {4217, false, "afternoon reminder content, first set"},
        {4218, false, "afternoon reminder title, second set"},
        {4219, false, "afternoon reminder content, second set"},
        {4220, false, "evening reminder title, first set"},
        {4221, false, "evening reminder content, first set"},
        {4222, false, "evening reminder title, second set"},
        {4223, false, "evening reminder content, second set"},
        {4225, false, "message box: offline notice when a game starts"},
        {5001, true, "Classic board level label (level number)"},
        {5002, true, "level-win screen label (next level number)"},
        {5006, false, "toast after the account was deleted"},
    };
    const auto rows = TextRows();
    for (const Wanted& w : wanted) {
        auto it = rows.find(w.id);
        if (it == rows.end()) {
            ADD_FAILURE() << "text id " << w.id << " missing (" << w.where << ")";
            // Going on after a missing id lets one run list all of them.
            continue;
        }
        // Reading English is enough, because the previous test holds the other languages to the
        // same placeholders. A row without English reads as empty text, which fails here for the
        // formatted entries.
        const auto text = it->second.value("English", std::string());
        const auto expected = w.formatted ? std::set<std::string>{"{0}"} : std::set<std::string>{};
        EXPECT_EQ(Placeholders(text), expected) << "text id " << w.id << " (" << w.where << "): " << text;
    }
}

TEST(ContentLocalization, SpritesHaveEveryLanguage) {
    const json doc = LoadJson("Localization/sprite_config.json");
    ASSERT_TRUE(doc.is_object() && doc.contains("sprites") && doc["sprites"].is_array());
    std::set<int> ids;
    for (const json& row : doc["sprites"]) {
        // contains returns false for anything but an object, so this also stops on a row that is a
        // bare value before it is indexed.
        ASSERT_TRUE(row.contains("id") && row["id"].is_number_integer()) << row.dump();
        EXPECT_TRUE(ids.insert(row["id"].get<int>()).second) << "sprite id " << row["id"] << " listed twice";
        // Every language needs a non-empty string. Unlike the text rows, sprite rows may carry
        // further keys, since their size is not compared.
        for (const auto& lang : kLanguages)
            EXPECT_TRUE(row.contains(lang) && row[lang].is_string() && !row[lang].get<std::string>().empty())
                << "sprite " << row["id"] << " " << lang;
    }
}

}  // namespace
