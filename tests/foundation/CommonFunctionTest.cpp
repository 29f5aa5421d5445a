// Common helpers: lists, time and path formatting, prop texts, long log lines and the screen seams.
#include <gtest/gtest.h>

#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "support/ResourceTree.h"

namespace {

// Checks the shared helper functions: number and list texts, prop names and paths, dates, log
// splitting, and the replaceable handlers through which hints and prop grants reach the screen.
// Most helpers are plain input-to-output calls and are tested by examples. The prop texts need a
// resource tree and loaded tables first. SpritePath and the three handlers are static state shared
// by the whole test run, so a test that sets one has to put it back or clear it before it ends.
TEST(CommonFunction, TimerString) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Hours are neither padded nor carried over into days: 3725 seconds is 1 hour, 2 minutes and 5
    // seconds, and 360000 seconds stays 100 hours.
    const Case cases[] = {{0, "0:00:00"},    {59, "0:00:59"},   {61, "0:01:01"},
                          {3600, "1:00:00"}, {3725, "1:02:05"}, {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(CommonFunction::GetTimerString(c.seconds), c.text) << c.seconds;
}

TEST(CommonFunction, ConfigTextsAndLists) {
    EXPECT_TRUE(CommonFunction::IsConfigStringNull("0"));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(""));
    EXPECT_FALSE(CommonFunction::IsConfigStringNull("00"));
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("0"), "");
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("05"), "05");

    std::string saved = CommonFunction::ListToString({1, 2}, ',');
    // Each number is followed by a separator, the last one too, so reading a saved list back must
    // not turn the text after the final comma into a number.
    EXPECT_EQ(saved, "1,2,");
    EXPECT_EQ(CommonFunction::ToIntList(saved, ','), (std::vector<int>{1, 2}));
    EXPECT_EQ(CommonFunction::ListToString({}, ','), "");
    EXPECT_TRUE(CommonFunction::ToIntList("", ',').empty());
    // Unlike the table parser, "0" is an ordinary one-piece list here.
    EXPECT_EQ(CommonFunction::ToIntList("0", ','), (std::vector<int>{0}));
    // One empty piece at the end is dropped, and no more: the text splits into a, empty, b, empty,
    // empty, and the first four remain. Empty pieces in the middle keep their place.
    EXPECT_EQ(CommonFunction::ToStringList("a,,b,,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(CommonFunction::ToUintList("3;4", ';'), (std::vector<uint32_t>{3, 4}));
    EXPECT_THROW(CommonFunction::ToIntList("1,x,3", ','), std::invalid_argument);
    // A negative number is refused instead of wrapping round to a huge unsigned one.
    EXPECT_THROW(CommonFunction::ToUintList("-3", ','), std::invalid_argument);

    // One suffix is removed per call, so a copy of a copy keeps the first mark.
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Item(Clone)(Clone)"), "Item(Clone)");
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Item"), "Item");
}

TEST(CommonFunction, PropNamesPathsAndDescriptions) {
    testsupport::ResourceTree tree;
    // The language is forced before the tables load, so the English captions expected below do not
    // depend on the machine the test runs on.
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger::Instance().Initialize();
    struct Case {
        EPropType type;
        const char* icon;
        const char* description;
    };
    const Case cases[] = {
        {EPropType::Tip, "Shop_hint", "<color=#F0A23C><size=32>3</size>\n<size=16 >Hint</size></color>"},
        {EPropType::Boom, "Shop_bomb", "<color=#F04E33><size=32>3</size>\n<size=16 >Bomb</size></color>"},
        {EPropType::Undo, "Shop_undo", "<color=#33EEF0><size=32>3</size>\n<size=16 >Undo</size></color>"},
        {EPropType::Swap, "Shop_swap", "<color=#33EEF0><size=32>3</size>\n<size=16 >Swap</size></color>"},
        {static_cast<EPropType>(0), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonFunction::GetIconNameByPropType(c.type), c.icon);
        EXPECT_EQ(CommonFunction::GetPropNumDesByPropType(c.type, 3), c.description);
    }
    EXPECT_EQ(CommonFunction::GetSpritePath("logo"), "Image/logo");
    // The pattern is shared by later tests, so it is saved here and restored after the check. The
    // sprite name takes the place of {0}.
    std::string old = CommonFunction::SpritePath.get();
    CommonFunction::SpritePath = "Image_pink/{0}";
    EXPECT_EQ(CommonFunction::GetSpritePath("logo"), "Image_pink/logo");
    CommonFunction::SpritePath = old;
    EXPECT_EQ(CommonFunction::GetIconTemplatePath("Shop_hint"), "Templates/Icon/Shop_hint");
}

TEST(CommonFunction, DateTimeFromMilliseconds) {
    using namespace std::chrono;
    auto t = CommonFunction::DateTimeValToDateTime(86'400'000 + 1500);
    EXPECT_EQ(floor<days>(t), sys_days{year{1970} / January / 2});
    // One day is 86,400,000 ms, so 1500 ms remain after midnight: the result keeps milliseconds
    // and does not round to seconds.
    EXPECT_EQ((t - floor<days>(t)).count(), 1500);
}

TEST(CommonFunction, TagLongSplitsWithoutCuttingCharacters) {
    LogCapture log;
    std::string message(499, 'a');
    message += "語";  // three bytes straddling the 500-byte mark
    message += std::string(600, 'b');
    CommonFunction::TagLong(message);
    auto lines = log.Lines();
    // The message has 499 + 3 + 600 = 1102 bytes. The first line stops at 499, because a cut at
    // 500 would split the character; the other 603 bytes need two more lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, std::string(499, 'a'));
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(l.text.size(), 500u);
        joined += l.text;
    }
    EXPECT_EQ(joined, message);
}

TEST(CommonFunction, HintAndFlyPropsSeams) {
    // A game started by an earlier test leaves the screen's toast installed; this checks the plain path.
    CommonFunction::ShowHintHandler = nullptr;
    CommonFunction::FlyPropsHandler = nullptr;
    {
        // A test of the whole game earlier in the run may have left the toast handler installed.
        CommonFunction::ShowHintHandler = nullptr;
        LogCapture log;
        CommonFunction::ShowHint("No pair left");
        EXPECT_EQ(log.Count("No pair left"), 1);
    }
    std::vector<std::string> hints;
    // The handler refers to a local list, so it is cleared right after the call; a later hint
    // would otherwise write to a list that no longer exists.
    CommonFunction::ShowHintHandler = [&](const std::string& s) { hints.push_back(s); };
    CommonFunction::ShowHint("toast");
    CommonFunction::ShowHintHandler = nullptr;
    EXPECT_EQ(hints, std::vector<std::string>{"toast"});

    int calls = 0;
    CommonFunction::FlyPropsHandler = [&](engine::Node*, EPropType type, int num, const std::string& way,
                                          const std::string& location) {
        ++calls;
        EXPECT_EQ(type, EPropType::Undo);
        EXPECT_EQ(num, 2);
        EXPECT_EQ(way, "reward");
        EXPECT_EQ(location, "menu");
    };
    int granted = 0;
    // Stands in for the inventory and adds up what is granted, so a flight (calls) and a direct
    // grant (granted) can be told apart below.
    CommonFunction::GrantPropsHandler = [&](EPropType type, int num, const std::string& way,
                                            const std::string& location) {
        EXPECT_EQ(type, EPropType::Undo);
        EXPECT_EQ(way, "reward");
        EXPECT_EQ(location, "menu");
        granted += num;
    };
    auto* fakeFrom = reinterpret_cast<engine::Node*>(&calls);  // never dereferenced by the seam
    // A count of zero must reach neither handler.
    CommonFunction::FlyProps(fakeFrom, EPropType::Undo, 0, "reward", "menu");
    EXPECT_EQ(calls + granted, 0) << "nothing to grant";
    CommonFunction::FlyProps(fakeFrom, EPropType::Undo, 2, "reward", "menu");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(granted, 0) << "the flight adds them when it lands";
    // No element to fly from, or no flight screen at all: the props are added at once, not dropped.
    CommonFunction::FlyProps(nullptr, EPropType::Undo, 2, "reward", "menu");
    EXPECT_EQ(granted, 2);
    CommonFunction::FlyPropsHandler = nullptr;
    CommonFunction::FlyProps(fakeFrom, EPropType::Undo, 3, "reward", "menu");
    EXPECT_EQ(calls, 1);
    // The 2 granted before plus these 3; calls stays at 1 because there was no flight.
    EXPECT_EQ(granted, 5);
    // With both handlers gone the grant has nowhere to go. Clearing this one also ends its use of
    // the local counter before the test returns.
    CommonFunction::GrantPropsHandler = nullptr;
    LogCapture log;
    CommonFunction::FlyProps(fakeFrom, EPropType::Undo, 1, "reward", "menu");
    EXPECT_EQ(log.Count("GrantProps: no inventory"), 1)
        << "a grant with nowhere to go is an error, not silence";
}

}  // namespace
