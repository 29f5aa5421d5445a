// The local analytics sink: the events file read back line by line, its cap, and the names the reports use.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/MDebug.h"
#include "meta/GameAnalyticsManager.h"
#include "support/ResourceTree.h"

namespace {

// Each line is parsed on its own, so an event spread over two lines or cut short ends in a parse
// exception and a failed test. A file that cannot be opened gives an empty list, which is why the
// tests check the size before they index.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));  // throws on a broken line
    return lines;
}

// GameAnalyticsManager is a singleton, so it is destroyed before and after each test; otherwise
// counters and the platform set by one test would reach the next.
class AnalyticsEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        GameAnalyticsManager::DestroyInstance();
        file = dir.path / "events.jsonl";
        // The fixed clock makes the time text exact: 1767225600 seconds after 1970 is
        // 2026-01-01T00:00:00Z, the value expected on each line below.
        GameAnalyticsManager::Instance().SetPlatform(std::make_unique<AnalyticsPlatform_EventsFile>(
            file.string(), AnalyticsPlatform_EventsFile::kDefaultMaxBytes,
            [] { return std::int64_t{1767225600}; }));
    }
    void TearDown() override { GameAnalyticsManager::DestroyInstance(); }
    testsupport::TempDir dir;
    std::filesystem::path file;
};

// Thirteen calls give thirteen lines, but not one each: the prop count of 49 writes nothing and
// LevelRetry writes two.
TEST_F(AnalyticsEvents, EveryReportIsOneLineWithItsNameAndParameters) {
    GameAnalyticsManager& a = GameAnalyticsManager::Instance();
    a.SendScreenEvent(AnalyticsParamsStr::UIType::Home);
    a.SendEvent("finish_tutorial");
    a.ProgressbarClick("in_game");
    a.SendLevelEvent("level_finish", 7, 95);
    a.UsePropCount(EPropType::Tip, 49);  // not a milestone: nothing
    a.UsePropCount(EPropType::Tip, 50);
    a.UsePropCount(EPropType::Boom, 10);
    a.UsePropCount(EPropType::Undo, 25);
    a.UsePropCount(EPropType::Swap, 500);
    // The amount is reported without its sign, so -3 becomes "3", and the two source words are
    // joined in reverse: "ads" and "wheel" give "wheel_ads".
    a.PropObtain("Tip", -3, "ads", "wheel", 5);
    a.OnLevelEnter(EGameMode::Easy);
    a.OnLevelWin(EGameMode::Classic, 30);
    // A retry is a failure with its time, then a new onLevelEnter for the same mode, in that
    // order.
    a.LevelRetry(EGameMode::Dynamic, 12);

    struct Expected {
        std::string name;
        nlohmann::json params;
    };
    // Compared by index, so the order of the calls counts too. Numbers are expected as JSON
    // strings: level 7 must arrive as "7".
    const std::vector<Expected> expected = {
        {"ui_screen_home", nlohmann::json::object()},
        {"finish_tutorial", nlohmann::json::object()},
        {"progressbar_click", {{"location", "in_game"}}},
        {"level_finish", {{"level_name", "7"}, {"finish_time", "95"}}},
        {"consume_50hints", nlohmann::json::object()},
        {"consume_10bombs", nlohmann::json::object()},
        {"consume_25undos", nlohmann::json::object()},
        {"consume_500swaps", nlohmann::json::object()},
        {"propsObtain", {{"prop", "Tip"}, {"source", "wheel_ads"}, {"num", "3"}, {"count", "5"}}},
        {"onLevelEnter", {{"level_id", "default"}, {"mode", "Easy"}}},
        {"onLevelWin", {{"level_id", "set_random"}, {"mode", "Classic"}, {"time", "30"}}},
        {"onLevelFailed", {{"level_id", "default"}, {"mode", "Dynamic"}, {"time", "12"}}},
        {"onLevelEnter", {{"level_id", "default"}, {"mode", "Dynamic"}}},
    };
    const auto lines = ReadLines(file);
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], expected[i].name) << i;
        EXPECT_EQ(lines[i]["params"], expected[i].params) << i;
        EXPECT_EQ(lines[i]["time"], "2026-01-01T00:00:00Z") << i;
    }
    EXPECT_EQ(a.CurrentLevelCount(), 1);
}

// Easy has two names: GetModeName gives "Casual", while the mode parameter of onLevelEnter above
// stays "Easy".
TEST_F(AnalyticsEvents, ModeNamesReportEasyAsCasual) {
    EXPECT_EQ(AnalyticsParamsStr::GameModeName::GetModeName(EGameMode::Easy), "Casual");
    EXPECT_EQ(AnalyticsParamsStr::GameModeName::GetModeName(EGameMode::Survival), "Survival");
}

// A raw line break would split the record in two, and the byte ff is not valid UTF-8, so the sink
// has to escape the first and replace the second with U+FFFD (ef bf bd).
TEST_F(AnalyticsEvents, TextsThatAreNotPlainAsciiStayOneValidLine) {
    GameAnalyticsManager::Instance().SendEvent("turngift_click",
                                               {"turngift_name", "a \"quoted\"\nname \xff"});
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "turngift_click");
    // The expected text is 19 bytes, 16 before the replacement character and 3 for it, so a cut at
    // 20 still shows one stray byte after it.
    EXPECT_EQ(lines[0]["params"]["turngift_name"].get<std::string>().substr(0, 20),
              "a \"quoted\"\nname \xef\xbf\xbd");
}

TEST(AnalyticsEventsFile, RotatesAtTheCapKeepingOneOldFile) {
    testsupport::TempDir dir;
    const auto file = dir.path / "events.jsonl";
    AnalyticsPlatform_EventsFile sink(file.string(), 400, [] { return std::int64_t{0}; });
    // Each record holds a name, parameters and a time, so 40 of them pass 400 bytes several times
    // over and force more than one rotation.
    for (int i = 0; i < 40; ++i) sink.SendMapEvent("merge", {"n", std::to_string(i)});

    const auto current = ReadLines(file);
    const auto old = ReadLines(file.string() + ".1");
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 400u);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    // The newest events are in the current file, the ones just before them in the old file, none older.
    EXPECT_EQ(current.back()["params"]["n"], "39");
    // No event may be lost or doubled at the switch: if the current file starts with 30, the old
    // one must end with 29.
    EXPECT_EQ(std::stoi(old.back()["params"]["n"].get<std::string>()) + 1,
              std::stoi(current.front()["params"]["n"].get<std::string>()));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
}

TEST(AnalyticsEventsFile, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    // Capturing starts before the sink exists, so a message from its constructor would count
    // towards the single one allowed for both failed sends.
    LogCapture log;
    AnalyticsPlatform_EventsFile sink("/nonexistent-folder-for-tenfold/events.jsonl");
    sink.SendEvent("a");
    sink.SendEvent("b");
    EXPECT_EQ(log.Count("cannot write"), 1);
}

}  // namespace
