// Achievement counters, completion (nested included) and what is written to the store.
#include "app/GameContext.h"
#include "meta/AchieveManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "foundation/MDebug.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "meta/GameAnalyticsManager.h"
#include "support/MemoryPrefsTest.h"
#include "support/ResourceTree.h"

namespace {

using T = AchievementType;

// Builds a table row with just the fields these tests need. The type is stored as a plain int, as
// the table holds it, and the name is derived from the id, for example "ach 1001".
AchievementData Row(uint32_t id, T type, int value, int awardTip = 0) {
    AchievementData row;
    row.ID = id;
    row.Type = static_cast<int>(type);
    row.Value = value;
    row.AwardTip = awardTip;
    row.NameEN = "ach " + std::to_string(id);
    return row;
}

// Keeps the order of the list, so a comparison also checks the order in which achievements were
// completed.
std::vector<uint32_t> Ids(const std::vector<AchievementInfo>& list) {
    std::vector<uint32_t> ids;
    for (const AchievementInfo& i : list) ids.push_back(i.ID);
    return ids;
}

// The tests put counters and states in the store, start the manager over a few rows, send triggers
// and then compare three views of the result: the counters, the two lists and the stored keys.
class AchieveManagerTest : public testsupport::MemoryPrefsTest {
  protected:
    // Loads the rows as the achievement table and starts the manager over them.
    AchieveManager& Start(const std::vector<AchievementData>& rows) {
        // Rows are added to the current table and not cleared here, so Start is meant to be called
        // once for each GameContext.
        for (const AchievementData& r : rows) ConfigManger::Instance().AchievementData->AddData(r);
        // A manager left from before would keep its old lists and counters. The new one reads the
        // table and the store in Initialize, so both must be filled by then.
        AchieveManager::DestroyInstance();
        AchieveManager& ach = AchieveManager::Instance();
        ach.Initialize();
        return ach;
    }
};

// One trigger from a known counter: the counter after it and whether the type entered the change set.
TEST_F(AchieveManagerTest, TriggerRulesMoveTheirCounter) {
    struct Case {
        const char* what;
        T trigger;
        std::vector<int> parameters;
        T counter;
        int before;
        int after;
        bool changed;
    };
    // The two best values treat a tie differently: a score has to be higher to count as a change,
    // while an equal time is taken again. Time 0 means no time yet, so 420 replaces 0 although it
    // is larger. A merge ignores its parameter, going from 9 to 10 and not to 12. Adding 10 to
    // INT32_MAX - 3 stops at INT32_MAX instead of overflowing.
    const Case cases[] = {
        {"start game adds its parameter", T::StartGame, {3}, T::StartGame, 2, 5, true},
        {"a merge adds one whatever the mode", T::TotalMerge, {3}, T::TotalMerge, 9, 10, true},
        {"a higher score raises the best", T::BastScore, {700}, T::BastScore, 500, 700, true},
        {"a lower score changes nothing", T::BastScore, {300}, T::BastScore, 500, 500, false},
        {"an equal score changes nothing", T::BastScore, {500}, T::BastScore, 500, 500, false},
        {"a win adds one", T::WinGameClassic, {}, T::WinGameClassic, 0, 1, true},
        {"an Easy win adds one", T::WinGameCasual, {}, T::WinGameCasual, 4, 5, true},
        {"every win adds one", T::TotalWinGame, {}, T::TotalWinGame, 6, 7, true},
        {"a second of play adds one", T::TotalGameTimer, {}, T::TotalGameTimer, 59, 60, true},
        {"a first winning time is kept", T::BestTimer, {420}, T::BestTimer, 0, 420, true},
        {"a shorter time replaces it", T::BestTimer, {200}, T::BestTimer, 420, 200, true},
        {"an equal time is taken again", T::BestTimer, {420}, T::BestTimer, 420, 420, true},
        {"a longer time changes nothing", T::BestTimer, {500}, T::BestTimer, 420, 420, false},
        {"a time of 0 clears the best", T::BestTimer, {0}, T::BestTimer, 420, 0, true},
        {"points gained add up", T::TotalScore, {250}, T::TotalScore, 1000, 1250, true},
        {"a hint spent adds its parameter", T::ConsumeTip, {1}, T::ConsumeTip, 7, 8, true},
        {"a merge-run type sent directly moves nothing",
         T::MergeWhitoutUndo,
         {50},
         T::MergeWhitoutUndo,
         5,
         5,
         false},
        {"a counter stops at the largest value",
         T::TotalScore,
         {10},
         T::TotalScore,
         INT32_MAX - 3,
         INT32_MAX,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameContext run;  // each case with fresh managers and tables over the test's store
        // Stored before Start, because the manager takes the counter from the store while it
        // initialises.
        _store->SetInt("AchievementProgress_" + std::string(ToString(c.counter)), c.before);
        // A threshold out of reach, so no completion interferes.
        AchieveManager& ach = Start({Row(1001, c.counter, c.counter == T::BestTimer ? 1 : INT32_MAX)});
        ach.TriggerEnter(c.trigger, c.parameters);
        EXPECT_EQ(ach.GetAchieveProgress(c.counter), c.after);
        // The change set is checked apart from the value: taking an equal time leaves 420 in place
        // and yet counts as a change.
        EXPECT_EQ(ach.InChangeSet(c.counter), c.changed);
        EXPECT_EQ(_store->GetInt("AchievementProgress_" + std::string(ToString(c.counter))), c.after);
    }
}

TEST_F(AchieveManagerTest, ReachingTheThresholdCompletesOnceAndIsStored) {
    // Two rows share one counter. The first merge brings it to 1 and completes nothing, the second
    // completes 1001, the third completes 1002, and the fourth must not add either of them again.
    AchieveManager& ach = Start({Row(1001, T::TotalMerge, 2), Row(1002, T::TotalMerge, 3)});
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Easy)});
    EXPECT_TRUE(ach.CompletedList().empty());
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Easy)});
    EXPECT_EQ(Ids(ach.CompletedList()), std::vector<uint32_t>{1001});
    EXPECT_EQ(Ids(ach.UncompletedList()), std::vector<uint32_t>{1002});
    // State 1 is completed and 0 is not. The states are stored by the trigger itself, with no
    // separate save call.
    EXPECT_EQ(_store->GetInt("AchievementState_1001"), 1);
    EXPECT_EQ(_store->GetInt("AchievementState_1002"), 0);
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Easy)});
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Easy)});
    EXPECT_EQ(Ids(ach.CompletedList()), (std::vector<uint32_t>{1001, 1002}));
    EXPECT_TRUE(ach.GetAchievementState(1001));
    EXPECT_TRUE(ach.GetAchievementState(1002));
}

TEST_F(AchieveManagerTest, ACompletionReachesTheEventsFileUnderItsEventName) {
    testsupport::TempDir dir;
    const auto file = dir.path / "events.jsonl";
    // The platform is put in place before the trigger, so that the completion event has a file to
    // go to.
    GameAnalyticsManager::Instance().SetPlatform(
        std::make_unique<AnalyticsPlatform_EventsFile>(file.string()));
    AchieveManager& ach = Start({Row(1001, T::TotalMerge, 1)});
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Easy)});
    // The manager owns the platform, so destroying it ends the writing before the file is opened
    // for reading.
    GameAnalyticsManager::DestroyInstance();

    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], std::string(AchievementEventName(1001)));
    // Without this check, an id with no name would pass the comparison above with two empty
    // strings.
    EXPECT_FALSE(AchievementEventName(1001).empty());
    // A second line would mean that one completion was reported twice.
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(AchieveManagerTest, CompletionRaisesTheCompletedCountAndMayCompleteANestedOne) {
    AchieveManager& ach = Start(
        {Row(1001, T::TotalScore, 100), Row(1002, T::CompleteAchieve, 1), Row(1003, T::TotalScore, 50)});
    ach.TriggerEnter(T::TotalScore, {120});
    // Both score achievements complete in one trigger, and the first of them completes the nested one; the
    // walk goes backwards, so the later row completes first.
    EXPECT_EQ(Ids(ach.CompletedList()), (std::vector<uint32_t>{1003, 1002, 1001}));
    EXPECT_TRUE(ach.UncompletedList().empty());
    // Three achievements completed but the count is 2: the two score rows raise it, and completing
    // 1002, which itself counts completions, doesn't.
    EXPECT_EQ(ach.GetAchieveProgress(T::CompleteAchieve), 2);
    EXPECT_EQ(_store->GetInt("AchievementProgress_CompleteAchieve"), 2);
    EXPECT_EQ(_store->GetInt("AchievementState_1002"), 1);
}

TEST_F(AchieveManagerTest, BestTimerCompletesOnAShortEnoughWinAndNeverOnZero) {
    AchieveManager& ach = Start({Row(1020, T::BestTimer, 300)});
    ach.TriggerEnter(T::BestTimer, {0});
    EXPECT_TRUE(ach.CompletedList().empty());
    // The longer time has to come first. The best time only gets shorter, so after 300 a try with
    // 301 would change nothing and its rule would go untested. 301 misses the limit of 300, and
    // exactly 300 meets it.
    ach.TriggerEnter(T::BestTimer, {301});
    EXPECT_TRUE(ach.CompletedList().empty());
    ach.TriggerEnter(T::BestTimer, {300});
    EXPECT_EQ(Ids(ach.CompletedList()), std::vector<uint32_t>{1020});
}

TEST_F(AchieveManagerTest, CountersAndStatesSurviveARestart) {
    {
        AchieveManager& ach = Start({Row(1001, T::TotalWinGame, 1), Row(1002, T::TotalWinGame, 5)});
        ach.TriggerEnter(T::TotalWinGame);
    }
    // Only the manager is rebuilt. The table stays as it was, so the counter and the split into
    // two lists must come from the store.
    AchieveManager::DestroyInstance();
    AchieveManager& again = AchieveManager::Instance();
    again.Initialize();
    EXPECT_EQ(again.GetAchieveProgress(T::TotalWinGame), 1);
    EXPECT_EQ(Ids(again.CompletedList()), std::vector<uint32_t>{1001});
    EXPECT_EQ(Ids(again.UncompletedList()), std::vector<uint32_t>{1002});
    // A stored "reward taken" state counts as completed too.
    _store->SetInt("AchievementState_1002", 2);
    AchieveManager::DestroyInstance();
    AchieveManager& third = AchieveManager::Instance();
    third.Initialize();
    // The counter stands at 1 and the row asks for 5, so it is the stored state, not the counter,
    // that decides what counts as completed after a restart.
    EXPECT_TRUE(third.GetAchievementState(1002));
}

TEST_F(AchieveManagerTest, ACounterAlreadyPastItsThresholdCompletesAtTheNextMove) {
    _store->SetInt("AchievementProgress_TotalMerge", 50);
    AchieveManager& ach = Start({Row(1001, T::TotalMerge, 10), Row(1005, T::TotalScore, 1000)});
    EXPECT_TRUE(ach.CompletedList().empty());  // no check at start-up
    ach.TriggerEnter(T::TotalScore, {5});      // another counter moves: still nothing
    EXPECT_TRUE(ach.CompletedList().empty());
    // The counter goes from 50 to 51, and its own move is what makes the manager compare it with
    // the threshold of 10. The score trigger before it left this row unchecked.
    ach.TriggerEnter(T::TotalMerge, {static_cast<int>(EGameMode::Dynamic)});
    EXPECT_EQ(Ids(ach.CompletedList()), std::vector<uint32_t>{1001});
}

TEST_F(AchieveManagerTest, TypesWithoutStatisticAreLoggedAndIgnored) {
    AchieveManager& ach = Start({Row(1001, T::TotalMerge, 10)});
    LogCapture log;
    // Adding to a type without a counter returns 0 and creates nothing, so the counter list still
    // has its single entry afterwards.
    EXPECT_EQ(ach.AddAchieveProgress(T::TotalScore, 5), 0);
    ach.SetAchieveProgress(T::BastScore, 5);
    ach.SetAchieveProgressMin(T::BestTimer, 5);
    EXPECT_EQ(ach.GetAchieveProgress(T::WinGameClassic), 0);
    EXPECT_EQ(log.Count("AddAchieveProgress ERROR : 16"), 1);
    EXPECT_EQ(log.Count("SetAchieveProgress ERROR : 3"), 1);
    EXPECT_EQ(log.Count("GetAchieveProgress ERROR : 4"), 1);
    // Four calls but three errors: SetAchieveProgressMin passes over an unknown type without an
    // error line.
    EXPECT_EQ(log.CountErrors(), 3);
    // The lookup that creates: its counter comes from the store.
    _store->SetInt("AchievementProgress_ConsumeTip", 4);
    EXPECT_EQ(ach.GetProgressByAchievementType(T::ConsumeTip), 4);
    // One counter from the table row and one created by the lookup. The failed calls above left
    // none behind.
    EXPECT_EQ(ach.Statistics().size(), 2u);
}

// The game reports its events whatever the table counts (the shipped one counts neither the best score nor
// the hints spent): a trigger for a type no row uses is no fault. It creates, moves, stores and logs nothing.
TEST_F(AchieveManagerTest, TriggersForTypesNoRowUsesAreQuietAndMoveNothing) {
    AchieveManager& ach = Start({Row(1001, T::TotalWinGame, 2)});
    LogCapture log;
    // None of these is the type used by the row. In contrast to the direct calls, which log an
    // error for such a type, TriggerEnter has to pass over it quietly.
    const T unused[] = {T::StartGame,  T::TotalMerge, T::BastScore,        T::BestTimer,
                        T::TotalScore, T::ConsumeTip, T::MergeWhitoutUndo, T::WinGameClassic};
    for (T t : unused) ach.TriggerEnter(t, {static_cast<int>(EGameMode::Classic)});
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(ach.Statistics().size(), 1u);
    for (T t : unused) {
        // HasKey is used because GetInt would give the same 0 for a missing key as for a stored
        // zero.
        EXPECT_FALSE(_store->HasKey("AchievementProgress_" + std::string(ToString(t)))) << ToString(t);
        EXPECT_FALSE(ach.InChangeSet(t)) << ToString(t);
    }
    // The counted type still moves and completes.
    ach.TriggerEnter(T::TotalWinGame);
    ach.TriggerEnter(T::TotalWinGame);
    EXPECT_EQ(Ids(ach.CompletedList()), std::vector<uint32_t>{1001});
    EXPECT_EQ(log.Count("AchieveProgress ERROR"), 0);
}

// A store that notes the keys written to it.
class NotingStore : public engine::MemoryPrefsStore {
  public:
    // Notes the key and then stores the value as usual, so the manager reads back what it wrote.
    // As a set, it shows which keys were written but not how often.
    void SetInt(std::string_view key, int value) override {
        written.emplace(key);
        MemoryPrefsStore::SetInt(key, value);
    }
    std::set<std::string> written;
};

// Each trigger writes what it moved (the first one writes everything), and afterwards every counter and
// state key holds exactly what the manager holds: the keys and values a full rewrite would leave.
TEST(AchievementSaves, ATriggerWritesWhatMovedAndEveryKeyHoldsItsValue) {
    GameContext run;
    auto owned = std::make_unique<NotingStore>();
    // The reference is taken before ownership moves into the context, and it stays usable because
    // run lives to the end of the test.
    NotingStore& store = *owned;
    run.UsePrefs(std::move(owned));
    // The thresholds control what may complete: INT32_MAX is out of reach for the two scores, and
    // a best time of 1 is never met by 500 or 600. That leaves 1001 after two merges, and through
    // it 1003.
    const AchievementData rows[] = {Row(1001, T::TotalMerge, 2), Row(1002, T::TotalScore, INT32_MAX),
                                    Row(1003, T::CompleteAchieve, 1), Row(1004, T::BastScore, INT32_MAX),
                                    Row(1005, T::BestTimer, 1)};
    for (const AchievementData& r : rows) ConfigManger::Instance().AchievementData->AddData(r);
    AchieveManager& ach = AchieveManager::Instance();
    ach.Initialize();
    struct Step {
        const char* what;
        T trigger;
        std::vector<int> parameters;
        std::set<std::string> written;
    };
    const int easy = static_cast<int>(EGameMode::Easy);
    // The steps build on each other and can't be reordered. The score goes 5, then 12; the best
    // score 700 makes 600 no raise; the time 500 makes 600 too long; the second merge reaches 2,
    // completes 1001 and so completes 1003.
    const Step steps[] = {
        {"the first trigger writes every counter and state",
         T::TotalScore,
         {5},
         {"AchievementProgress_TotalMerge", "AchievementProgress_TotalScore",
          "AchievementProgress_CompleteAchieve", "AchievementProgress_BastScore",
          "AchievementProgress_BestTimer", "AchievementState_1001", "AchievementState_1002",
          "AchievementState_1003", "AchievementState_1004", "AchievementState_1005"}},
        {"an add", T::TotalScore, {7}, {"AchievementProgress_TotalScore"}},
        {"a raise", T::BastScore, {700}, {"AchievementProgress_BastScore"}},
        {"no raise writes nothing", T::BastScore, {600}, {}},
        {"a first time", T::BestTimer, {500}, {"AchievementProgress_BestTimer"}},
        {"a longer time writes nothing", T::BestTimer, {600}, {}},
        {"a merge below the threshold", T::TotalMerge, {easy}, {"AchievementProgress_TotalMerge"}},
        {"a completion and the nested one",
         T::TotalMerge,
         {easy},
         {"AchievementProgress_TotalMerge", "AchievementProgress_CompleteAchieve", "AchievementState_1001",
          "AchievementState_1003"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before the trigger, so each set holds the keys of that step alone. For the first
        // step this also drops anything noted during Initialize.
        store.written.clear();
        ach.TriggerEnter(step.trigger, step.parameters);
        EXPECT_EQ(store.written, step.written);
        // The fallback -1 tells a key that was never written from one that holds 0. Checking all
        // counters after each step shows that leaving out unmoved keys never leaves an old value
        // in the store.
        for (const AchStatistic& s : ach.Statistics())
            EXPECT_EQ(store.GetInt("AchievementProgress_" + std::string(ToString(s.EAchieveType)), -1),
                      s.Progress)
                << ToString(s.EAchieveType);
        // The two lists together cover all rows, so each state key is checked whichever side its
        // achievement is on.
        for (const auto* list : {&ach.CompletedList(), &ach.UncompletedList()})
            for (const AchievementInfo& info : *list)
                EXPECT_EQ(store.GetInt("AchievementState_" + std::to_string(info.ID), -1),
                          static_cast<int>(info.IsCompleted))
                    << info.ID;
    }
    // The completion that sets off the nested one is listed before it.
    EXPECT_EQ(Ids(ach.CompletedList()), (std::vector<uint32_t>{1001, 1003}));
}

TEST(AchievementEvents, NamesByIdAndNoneOutside) {
    struct Case {
        uint32_t id;
        std::string_view event;
    };
    // The first and last entries lie just outside the range 1001 to 1034 and give an empty name.
    // The names are compared letter for letter, so their spelling has to stay as it is.
    const Case cases[] = {
        {1000, ""},
        {1001, "achievement_10pairs"},
        {1013, "achievement_casualfirstwin"},
        {1020, "achievement_halfhtime"},
        {1031, "achievement_swapsnoitems"},
        {1034, "achievement_1000000points"},
        {1035, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AchievementEventName(c.id), c.event) << c.id;
}

TEST(AchievementEvents, EveryShippedAchievementHasItsEvent) {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger::Instance().Initialize();
    const auto& rows = ConfigManger::Instance().AchievementData->GetDataList();
    // Guards the loop below, which would pass without checking anything if the table failed to
    // load. A row added to the shipped table needs both this count raised and an event name for
    // its id.
    EXPECT_EQ(rows.size(), 34u);
    for (const AchievementData* row : rows) EXPECT_FALSE(AchievementEventName(row->ID).empty()) << row->ID;
}

}  // namespace
