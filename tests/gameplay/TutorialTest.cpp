// The tutorial board's script: only the scripted pair merges, in either order; a merge moves the script on,
// step after step, to the free board; the hint marks and texts come at their time; the shipped script
// teaches only legal pairs and its free board can always be cleared. Also the reading of a script and the
// add and refresh button guides.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "engine/platform/Log.h"
#include "gameplay/FlowTestSupport.h"
#include "gameplay/Map_Tutorial.h"
#include "gameplay/view/TutorialBoard.h"

namespace {

// Two steps and a free board, small enough to reason about: in the first row 5 5 is a legal pair the
// script does not name, 1 9 the one it does.
TutorialConfig SmallScript() {
    TutorialConfig c;
    // Each step lists its digits, the pairs to merge by cell index, a finger state for each pair,
    // and tips as merge index, title id and content id. This step has one merge, cells 2 and 3 (1
    // and 9), so taking it ends the step.
    c.MergeTutorial.push_back({{5, 5, 1, 9, 2, 4, 3, 8, 6}, {{2, 3}}, {"Tap_2_3"}, {{0, 7000, 7001}}});
    // Two merges in one step, 4 with 6 and then 3 with 7, let the tests see the script move on
    // within a board as well as to the next one.
    c.MergeTutorial.push_back({{4, 6, 3, 7, 2, 5, 1, 8, 9},
                               {{0, 1}, {2, 3}},
                               {"Tap_0_1", "Tap_2_3"},
                               {{0, 7002, 7003}, {1, 7004, 7005}}});
    // The free board clears in two merges: the nines in the middle and then the ones across the
    // gap, or each 1 with the 9 beside it.
    c.WinStep = {{1, 9, 9, 1}, 7022, 7023};
    return c;
}

class TutorialTest : public FlowTest {
  protected:
    // The commands recorded by merges on this board are dropped before the board itself, and the
    // base fixture is torn down last. A test that has already released its board skips this part.
    void TearDown() override {
        if (tutorial) {
            MapCmdManager::Instance().Clear();
            tutorial.reset();
        }
        FlowTest::TearDown();
    }

    // Builds a board and runs it up to the first dealt step. The returned reference is good only
    // until the board is reset or Start is called again.
    Map_Tutorial& Start(TutorialConfig config = SmallScript()) {
        // Assigning here destroys a board still held without clearing its commands, so tests that
        // start several boards clear the commands and reset first.
        tutorial = std::make_unique<Map_Tutorial>();
        // The script must be in place before StartTutorial, which deals the first step from it.
        tutorial->Config = std::move(config);
        tutorial->Awake();
        tutorial->Start();
        tutorial->StartTutorial();
        return *tutorial;
    }
    // A tap on two cells as the selection does it: the board judges, then merges.
    bool TapPair(int a, int b) {
        // The indices are not checked, so callers must name cells that exist on the board now
        // dealt; a finished step replaces that board.
        NumNode* x = tutorial->NodeList[static_cast<size_t>(a)];
        NumNode* y = tutorial->NodeList[static_cast<size_t>(b)];
        if (!tutorial->Judge(x, y)) return false;
        tutorial->Merge(x, y);
        return true;
    }
    // Indices of the marked cells in rising order, so a test can compare them with a fixed list
    // whichever way round the pair is scripted or tapped.
    std::vector<int> TipCells() const {
        std::vector<int> out;
        for (size_t i = 0; i < tutorial->NodeList.size(); ++i)
            if (tutorial->NodeList[i]->IsTip()) out.push_back(static_cast<int>(i));
        return out;
    }

    // Null until Start and again after a reset; TapPair and TipCells need it set.
    std::unique_ptr<Map_Tutorial> tutorial;
};

TEST_F(TutorialTest, AScriptedStepTakesOnlyTheScriptedPairInEitherOrder) {
    struct Case {
        const char* what;
        int a, b;
        bool taken;
    } cases[] = {
        {"a legal pair the script does not name", 0, 1, false},
        {"two cells that are no pair at all", 4, 5, false},
        {"the scripted pair", 2, 3, true},
        {"the scripted pair tapped the other way round", 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets its own board, because an accepted pair deals the second step and would
        // spoil the next row.
        Start();
        const std::vector<int> dealt = Digits(*tutorial);
        EXPECT_EQ(TapPair(c.a, c.b), c.taken);
        if (c.taken) {
            // The first step has a single merge, so one accepted tap is enough to move StepMerge
            // from 1 to 2.
            EXPECT_EQ(tutorial->StepMerge(), 2) << "the second step is dealt";
            EXPECT_EQ(Digits(*tutorial), (std::vector<int>{4, 6, 3, 7, 2, 5, 1, 8, 9}));
        } else {
            EXPECT_EQ(tutorial->StepMerge(), 1);
            EXPECT_EQ(Digits(*tutorial), dealt) << "a refused tap changes nothing";
            EXPECT_EQ(*tutorial->ExpectedMerge(), (std::array<int, 2>{2, 3}));
        }
        // Same order as in TearDown: the commands go before the board they were recorded on.
        MapCmdManager::Instance().Clear();
        tutorial.reset();
    }
}

TEST_F(TutorialTest, MergesMoveTheScriptOnToTheFreeBoardWhoseClearingOpensTheWinScreen) {
    // Both counters exist before Start, so messages sent while the first step is dealt are heard
    // too.
    MessageCounter<> buttons(MessageID::GUIDE_SHOW_BTN);
    MessageCounter<int> titles(MessageID::GUIDE_SHOW_TITLE);
    Start();
    ASSERT_TRUE(TapPair(2, 3));
    // Within a step the merges come in order, and the board stays as the merges left it.
    EXPECT_FALSE(TapPair(2, 3)) << "the second merge of the step is not yet due";
    ASSERT_TRUE(TapPair(0, 1));
    EXPECT_EQ(tutorial->CurMerge(), 1);
    // A taken digit stays in its cell as a negative number, so 4 and 6 become -4 and -6 and the
    // script's later indices still point at the same cells.
    EXPECT_EQ(Digits(*tutorial), (std::vector<int>{-4, -6, 3, 7, 2, 5, 1, 8, 9}));
    EXPECT_EQ(std::get<0>(titles.last), 7004) << "the tip of the second merge";
    EXPECT_TRUE(tutorial->IsScripted());
    EXPECT_EQ(buttons.count, 0);

    // The last merge of the last step, after which the win step's digits are dealt and the script
    // no longer limits the taps.
    ASSERT_TRUE(TapPair(2, 3));
    EXPECT_FALSE(tutorial->IsScripted());
    EXPECT_EQ(Digits(*tutorial), (std::vector<int>{1, 9, 9, 1}));
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u) << "a new board starts with nothing to undo";
    EXPECT_EQ(buttons.count, 1) << "the prop buttons appear for the free board";
    EXPECT_EQ(std::get<0>(titles.last), 7022);

    // The ordinary rules: any legal pair, none that is not.
    EXPECT_FALSE(TapPair(0, 0));
    // The nines go first, which leaves only taken cells between the ones, so cells 0 and 3 then
    // make a pair. With the ones still standing, the win screen must not open yet.
    ASSERT_TRUE(TapPair(1, 2));
    EXPECT_EQ(ShownCount("GuideWinUI"), 0);
    ASSERT_TRUE(TapPair(0, 3));
    EXPECT_EQ(ShownCount("GuideWinUI"), 1);
    EXPECT_EQ(tutorial->GetMapSaver()->CurScore.Value(), 0) << "the tutorial scores nothing";
}

TEST_F(TutorialTest, TheHintMarksTheNextPairOneSecondAfterTheMergeBefore) {
    Start();
    EXPECT_TRUE(TipCells().empty());
    // 58 frames without a mark and 62 with one bracket the one-second delay.
    Frames(58);
    EXPECT_TRUE(TipCells().empty()) << "not before a second";
    Frames(4);
    EXPECT_EQ(TipCells(), (std::vector<int>{2, 3}));

    // This ends step one, so the hint now being timed is for cells 0 and 1 of the second board.
    ASSERT_TRUE(TapPair(3, 2));
    Frames(30);
    ASSERT_TRUE(TapPair(0, 1)) << "a player may take the pair before it is pointed at";
    // By now 70 frames have passed since the merge of step one but only 40 since the last merge,
    // so a timer that was not restarted would already have marked a pair.
    Frames(40);
    EXPECT_TRUE(TipCells().empty()) << "each merge restarts the second";
    // 40 + 24 = 64 frames after the last merge, just past the second.
    Frames(24);
    EXPECT_EQ(TipCells(), (std::vector<int>{2, 3}));
    // The hint button asks at once.
    tutorial->ClearTip();
    // No frame runs between clearing and asking, so the marks can come only from this call and not
    // from the timer.
    tutorial->UseTip();
    EXPECT_EQ(TipCells(), (std::vector<int>{2, 3}));
}

TEST_F(TutorialTest, AHintWithNoScriptedMergeLogsTheError) {
    std::vector<std::string> lines;
    auto old =
        engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The board gets no script and StartTutorial is not called, so no merge is expected for a hint
    // to show.
    Map_Tutorial board;
    board.Awake();
    EXPECT_FALSE(board.ShowTip());
    // The sink refers to the local list, so the old one is put back before the first ASSERT, which
    // may leave the function early.
    engine::Log::SetSink(old);
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so other messages logged while the board wakes do no harm.
    EXPECT_NE(lines.back().find("tutorial error"), std::string::npos);
}

// ---- the shipped script

nlohmann::json ShippedTemplate(const std::string& name) {
    // If the file cannot be opened the parser gets no input and throws, which fails the test.
    std::ifstream in(std::string(TENFOLD_SOURCE_RESOURCES) + "/Templates/Guide/" + name + ".json");
    return nlohmann::json::parse(in);
}

// Searches depth first, the node itself before its children, and returns the first match or null.
// The pointer leads into the tree passed in, so that tree must outlive it.
const nlohmann::json* FindNode(const nlohmann::json& n, const std::string& name) {
    if (n.value("name", "") == name) return &n;
    if (!n.contains("children")) return nullptr;
    for (const nlohmann::json& c : n.at("children"))
        if (const nlohmann::json* hit = FindNode(c, name)) return hit;
    return nullptr;
}

TEST_F(TutorialTest, TheShippedScriptTeachesLegalPairsWithAFingerStateForEachAndAlwaysClearableFreeBoard) {
    for (const std::string name : {"Map_Tutorial", "Map_Tutorial_pink"}) {
        SCOPED_TRACE(name);
        const nlohmann::json tree = ShippedTemplate(name);
        const nlohmann::json* hand = FindNode(tree, "Hand");
        ASSERT_NE(hand, nullptr);
        // Names of the states the hand's animator has; each finger state named by the script is
        // looked up here.
        std::set<std::string> states;
        for (const nlohmann::json& c : hand->at("components"))
            if (c.at("type") == "Animator")
                for (auto it = c.at("states").begin(); it != c.at("states").end(); ++it)
                    states.insert(it.key());
        TutorialConfig config;
        for (const nlohmann::json& c : tree.at("components"))
            if (c.at("type") == "TutorialBoard") config = ParseTutorialConfig(c.at("config"));
        // The config stays empty if the template has no TutorialBoard component, and the loops
        // below would then pass without checking a thing.
        ASSERT_FALSE(config.MergeTutorial.empty());

        Start(config);
        for (size_t s = 0; s < config.MergeTutorial.size(); ++s) {
            const TeachMergeStep& step = config.MergeTutorial[s];
            // The merge loop uses one index for both lists, so unequal lengths have to stop the
            // test here.
            ASSERT_EQ(step.MergeFingerAnim.size(), step.MergeList.size());
            for (size_t m = 0; m < step.MergeList.size(); ++m) {
                SCOPED_TRACE("step " + std::to_string(s) + ", merge " + std::to_string(m));
                EXPECT_TRUE(states.count(step.MergeFingerAnim[m])) << step.MergeFingerAnim[m];
                const auto [a, b] = step.MergeList[m];
                // The same board under the game's rules takes the pair too.
                Map_Classic rules;
                rules.Awake();
                // Digits hands over taken cells as negatives, so the copy has the same gaps as the
                // tutorial board and a pair reaching across them is judged alike. It must be
                // copied before the tap below changes the board.
                rules.Init(Digits(*tutorial), false);
                EXPECT_TRUE(rules.Judge(rules.NodeList[static_cast<size_t>(a)],
                                        rules.NodeList[static_cast<size_t>(b)]));
                rules.CleanMap();
                ASSERT_TRUE(TapPair(a, b));
                // After the last merge of a step the next board is already dealt, so only the
                // merges before it can be checked for digits left standing.
                if (m + 1 < step.MergeList.size()) {
                    bool anyActive = false;
                    for (NumNode* n : tutorial->NodeList) anyActive = anyActive || n->IsActive();
                    EXPECT_TRUE(anyActive);
                }
            }
        }
        EXPECT_EQ(ShownCount("GuideWinUI"), 0) << "no scripted step clears its board";
        ASSERT_FALSE(tutorial->IsScripted());

        // Whatever the player takes first (of the digits still standing), the free board clears (the tutorial
        // offers no add).
        std::mt19937 rng(7);
        // Kept aside because each round plays the board down and ResetMap has to deal it anew.
        const std::vector<int> free = Digits(*tutorial);
        for (int round = 0; round < 20; ++round) {
            tutorial->ResetMap(free);
            // Ends by itself: every pass either takes two digits off the board or finds no pair
            // and breaks.
            while (true) {
                std::vector<std::pair<int, int>> pairs;
                const int n = static_cast<int>(tutorial->NodeList.size());
                // Starting b after a lists each pair once and never pairs a cell with itself; both
                // cells must still stand before Judge is asked.
                for (int a = 0; a < n; ++a)
                    for (int b = a + 1; b < n; ++b)
                        if (tutorial->NodeList[a]->IsActive() && tutorial->NodeList[b]->IsActive() &&
                            tutorial->Judge(tutorial->NodeList[a], tutorial->NodeList[b]))
                            pairs.emplace_back(a, b);
                // No pair left means either cleared or stuck; the check after the loop tells
                // which. The break also keeps the remainder below from dividing by zero.
                if (pairs.empty()) break;
                // The generator has a fixed seed, so a failing round repeats on the next run.
                auto [a, b] = pairs[rng() % pairs.size()];
                ASSERT_TRUE(TapPair(a, b));
            }
            for (NumNode* n : tutorial->NodeList)
                ASSERT_FALSE(n->IsActive())
                    << "stuck in round " << round << " on " << ::testing::PrintToString(Digits(*tutorial));
        }
        MapCmdManager::Instance().Clear();
        tutorial.reset();
        // The random rounds opened the win screen, and the next template expects a count of zero
        // after its scripted steps.
        shown.clear();
    }
}

TEST(TutorialScript, ABrokenScriptNamesTheField) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "MergeTutorial": [{"Nums": [1, 9, 2], "MergeList": [[0, 1]], "MergeFingerAnim": ["Tap_0_1"], "TipList": []}],
        "WinStep": {"Nums": [5, 5], "TipTitleID": 7022, "TipContentID": 7023}})");
    // The unbroken script has to pass first, so that each refusal below is due to its one change.
    EXPECT_NO_THROW(ParseTutorialConfig(good));
    struct Case {
        // The path the error must name. A negative number is allowed among the digits, so -9 is
        // reported at the pair that uses the cell, while 0 and 10 are reported at the digit
        // itself.
        const char* field;
        std::function<void(nlohmann::json&)> breakIt;
    } cases[] = {
        {"MergeTutorial", [](nlohmann::json& j) { j.erase("MergeTutorial"); }},
        {"MergeTutorial[0].MergeList",
         [](nlohmann::json& j) { j["MergeTutorial"][0]["MergeList"] = nlohmann::json::array(); }},
        {"MergeTutorial[0].MergeList[0]",
         [](nlohmann::json& j) {
             // The board has three cells, 0 to 2, so index 3 is the first one outside it.
             j["MergeTutorial"][0]["MergeList"][0] = {0, 3};
         }},
        {"MergeTutorial[0].MergeList[0]", [](nlohmann::json& j) { j["MergeTutorial"][0]["Nums"][1] = -9; }},
        {"MergeTutorial[0].Nums[2]", [](nlohmann::json& j) { j["MergeTutorial"][0]["Nums"][2] = 0; }},
        {"MergeTutorial[0].Nums[2]", [](nlohmann::json& j) { j["MergeTutorial"][0]["Nums"][2] = 10; }},
        {"MergeTutorial[0].TipList[0].TitleID",
         [](nlohmann::json& j) {
             // The tip has its merge index and content id, so the missing title is the only thing
             // to complain about.
             j["MergeTutorial"][0]["TipList"] =
                 nlohmann::json::parse(R"([{"MergeIndex": 0, "ContentID": 1}])");
         }},
        {"WinStep.Nums", [](nlohmann::json& j) { j["WinStep"]["Nums"] = "1,9"; }},
    };
    for (const Case& c : cases) {
        nlohmann::json broken = good;
        c.breakIt(broken);
        try {
            ParseTutorialConfig(broken);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "accepted a script broken at " << c.field;
        } catch (const std::runtime_error& e) {
            // The closing quote is part of the search, so an error at 'MergeTutorial[0].MergeList'
            // does not pass for one at 'MergeTutorial'.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
}

// ---- the button guides

TEST_F(FlowTest, TheAddButtonBouncesAtEveryFruitlessHintAndStopsWhenPressed) {
    GuideManager& guide = GuideManager::Instance();
    MessageCounter<> bounce(MessageID::GUIDE_ADD_BTN_GUIDE);
    EXPECT_FALSE(guide.AddBtnGuideFinish()) << "a press without a bounce stops nothing";
    // The second round starts after the guide was finished in the first, and the count must still
    // rise to 2.
    for (int round = 1; round <= 2; ++round) {
        guide.CheckShowAddBtnGuide();
        EXPECT_EQ(bounce.count, round) << "it bounces every time, guide done or not";
        EXPECT_TRUE(guide.IsShowingAddBtnGuide());
        EXPECT_TRUE(guide.AddBtnGuideFinish());
        EXPECT_FALSE(guide.IsShowingAddBtnGuide());
        // The first press has ended the bounce, so a second press finds nothing to stop.
        EXPECT_FALSE(guide.AddBtnGuideFinish());
    }
    // The finish is stored, though as the rounds show it does not hold back later bounces.
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("_addBtnGuideFinish"), 1);
}

TEST_F(FlowTest, TheRefreshButtonBouncesUntilPressedOnceWhileBouncing) {
    {
        // The reference is confined to this block, so it cannot be used after the restart below.
        GuideManager& guide = GuideManager::Instance();
        EXPECT_FALSE(guide.RefreshBtnGuideFinish()) << "a press without a bounce finishes nothing";
        // Asking also marks the button as bouncing: the press before this call is refused, the one
        // after it counts.
        EXPECT_TRUE(guide.NeedShowRefreshBtnGuide());
        EXPECT_TRUE(guide.NeedShowRefreshBtnGuide()) << "shown again before any press: it bounces again";
        EXPECT_TRUE(guide.RefreshBtnGuideFinish());
        EXPECT_FALSE(guide.RefreshBtnGuideFinish());
        EXPECT_FALSE(guide.NeedShowRefreshBtnGuide());
    }
    Restart();
    EXPECT_FALSE(GuideManager::Instance().NeedShowRefreshBtnGuide()) << "done for good, across a restart";
}

TEST_F(FlowTest, TheFirstLaunchOpensTheFirstLoginScreenBeforeTheTutorialAndLaterLaunchesDoNot) {
    int opened = 0;
    // Counts the calls and, being above zero from the first one, always answers that a screen was
    // opened.
    GuideManager::ShowFirstLogin = [&opened] { return ++opened > 0; };
    GuideManager::Instance().Initialize();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(GuideManager::Instance().IsWaitingForFirstLogin());
    EXPECT_TRUE(GuideManager::Instance().IsFirstGuide) << "the menu waits";
    EXPECT_EQ(GuideManager::Instance().Tutorial(), nullptr)
        << "the tutorial waits for the first-login screen";
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), 3);
    // A second Initialize on the same instance plays the later launch: it must neither open the
    // screen nor grant the props again.
    GuideManager::Instance().Initialize();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(GuideManager::Instance().IsFirstGuide);
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), 3) << "granted once";
}

}  // namespace
