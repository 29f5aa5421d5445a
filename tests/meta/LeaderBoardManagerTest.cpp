// Rank tiers, rival drawing by bands, due updates on a moved clock, stored rivals across restarts, the
// player's placement, friend answers and the tier-up reward.
#include "meta/LeaderBoardManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "gameplay/PlayerData.h"
#include "meta/UserManager.h"
#include "support/MemoryPrefsTest.h"
#include "support/ResourceTree.h"

namespace {

using Clock = std::chrono::system_clock;

// Checks the leaderboard manager's results against real game tables, a store that outlives the
// managers and a clock the tests move by hand. Each test starts from freshly built managers, sets
// a score or the login state through UserManager, then asks the manager for ranks, lists or due
// updates, or listens on MessageCenter for what it sends. Restarting destroys the managers and
// builds them again, so state crosses over only through the store. Friend answers come by way of
// the scheduler, so those tests must run its updates before they count.
class LeaderBoardTest : public testsupport::MemoryPrefsTest {
  protected:
    // The language is fixed because tests compare English texts such as "Guest" and "You reached
    // Solver!". The tables are loaded before Restart builds the managers that work from them.
    void SetUp() override {
        MemoryPrefsTest::SetUp();
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        MLocalizationManager::Instance().ForceDeviceLanguage("en");
        ConfigManger::Instance().Initialize();
        Restart();
    }
    static void DropManagers() {
        LeaderBoardManager::DestroyInstance();
        UserManager::DestroyInstance();
        PlayerData::DestroyInstance();
    }
    // The managers built again from the store, with the clock at `now`.
    LeaderBoardManager& Restart() {
        // Destroys the old instances first, so a reference taken from an earlier Restart or lb()
        // must not be used after this.
        DropManagers();
        PlayerData::Instance().Initialize();
        LeaderBoardManager& lb = LeaderBoardManager::Instance();
        // Set before Initialize, so start-up already runs on the test's clock. The lambda reads
        // the member at each call, so changing now takes effect without another restart.
        lb.Now = [this] { return now; };
        lb.Initialize();
        // A fixed seed makes the drawn rivals the same on every run.
        lb.SeedRandom(7);
        return lb;
    }
    LeaderBoardManager& lb() { return LeaderBoardManager::Instance(); }
    // Keeps the list's order, so comparing two results checks the order of the rivals as well as
    // who they are.
    static std::vector<std::string> Ids(const std::vector<RankInfo>& list) {
        std::vector<std::string> ids;
        for (const RankInfo& r : list) ids.push_back(r.User.ID);
        return ids;
    }

    // A fixed start, so no result depends on the day the tests run.
    Clock::time_point now = Clock::from_time_t(1'800'000'000);
};

TEST_F(LeaderBoardTest, TierOfAScore) {
    struct Case {
        int score;
        int tier;  // 0: none
    };
    // Lower bounds belong to the higher tier: 999 is still tier 1 and 1000 is tier 2. The last
    // tier has no upper end, so 2'000'000'000 stays in tier 10, while a negative score has no
    // tier.
    const Case cases[] = {
        {0, 1},          {999, 1},        {1000, 2},           {4999, 2}, {5000, 3},
        {4'999'999, 10}, {5'000'000, 10}, {2'000'000'000, 10}, {-1, 0},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const RankData* rank = lb().GetRankDataByScore(c.score);
        EXPECT_EQ(rank ? static_cast<int>(rank->ID) : 0, c.tier) << c.score;
    }
    // Of the nine scores only -1 may log, and only once.
    EXPECT_EQ(log.Count("GetRankIDByScore Error: score=-1"), 1);
}

TEST_F(LeaderBoardTest, RivalScoresFallInTheirBands) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        lb().SeedRandom(seed);
        std::vector<int> scores = lb().DrawRivalScores(1000, 5000);
        // 49 rivals and the player make a list of 50. The check stops the test here because the
        // loops below index up to 48.
        ASSERT_EQ(scores.size(), 49u);
        EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
        // Ascending: 34 steps of 100 from the bottom, then 10 in the middle band, then 5 at the top.
        for (int i = 0; i < 34; ++i) {
            EXPECT_GE(scores[i], 1000 + 100 * i) << "seed " << seed << " position " << i;
            EXPECT_LT(scores[i], 1100 + 100 * i) << "seed " << seed << " position " << i;
        }
        for (int i = 34; i < 44; ++i) {
            EXPECT_GE(scores[i], 4400) << i;
            EXPECT_LT(scores[i], 4800) << i;
        }
        for (int i = 44; i < 49; ++i) {
            EXPECT_GE(scores[i], 4800) << i;
            EXPECT_LT(scores[i], 5000) << i;
        }
    }
}

TEST_F(LeaderBoardTest, DueUpdatesCountWholeRefreshIntervalsUpToTen) {
    struct Case {
        std::chrono::minutes elapsed;
        int due;
    };
    // An interval is eight hours and only whole ones count: 16 h 59 min gives 2. 1000 hours would
    // be 125 intervals but is capped at 10, and a clock set back gives 0.
    const Case cases[] = {
        {std::chrono::minutes(0), 0},        {std::chrono::minutes(8 * 60 - 1), 0},
        {std::chrono::minutes(8 * 60), 1},   {std::chrono::minutes(16 * 60 + 59), 2},
        {std::chrono::minutes(80 * 60), 10}, {std::chrono::minutes(1000 * 60), 10},
        {std::chrono::minutes(-600), 0},
    };
    Clock::time_point start = now;
    for (const Case& c : cases) {
        // Each case is measured from the same start, which works because asking for the due
        // updates does not move the reference time.
        now = start + c.elapsed;
        EXPECT_EQ(lb().DueUpdates(), c.due) << c.elapsed.count() << " minutes";
    }
    // The clock still stands 600 minutes before start when the managers are rebuilt. Were that
    // moment taken as the new reference, the 110 hours up to the check would give 10; an
    // unreadable time gives none instead.
    _store->SetString("_updateGlobalTime", "not a time");
    Restart();
    now = start + std::chrono::hours(100);
    EXPECT_EQ(lb().DueUpdates(), 0);
}

TEST_F(LeaderBoardTest, GlobalListPlacesThePlayerAmongStoredRivals) {
    // 3000 lies in tier 2, which runs from 1000 to 5000.
    UserManager::Instance().GuestScore.SetValue(3000);
    std::vector<RankInfo> list = lb().RefreshGlobalRank();
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(lb().GlobalRankPlayerCount(), 50);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Rank, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(list[i - 1].User.Score, list[i].User.Score);
        }
    }
    int above = 0;
    for (const RankInfo& r : list)
        if (r.User.Score > 3000) ++above;
    // Only strictly higher scores count, so the player stands ahead of a rival with the same
    // score.
    EXPECT_EQ(lb().UserRank.Rank, above + 1);
    EXPECT_EQ(lb().UserRank.User.Name, "Guest");
    EXPECT_EQ(lb().StoredRankList().RankID, 2);
    // Rivals carry the prefix and the name rows in order, the cursor stored after them.
    EXPECT_EQ(lb().StoredRankList().Rank.front().User.ID, "ai_1");
    EXPECT_EQ(_store->GetInt("LeaderBoard_curAiNameIndex"), 49);

    // Within the same tier the rivals persist across a restart.
    std::vector<std::string> rivals = Ids(lb().StoredRankList().Rank);
    // The guest score has to come back from the store too: a score of 0 would be tier 1 and draw
    // new rivals. A new draw would show in the IDs, since names go on from the cursor at ai_50.
    Restart();
    lb().RefreshGlobalRank();
    EXPECT_EQ(Ids(lb().StoredRankList().Rank), rivals);

    // A tier change replaces all 49, with names going on from the cursor.
    UserManager::Instance().GuestScore.SetValue(20000);
    lb().RefreshGlobalRank();
    EXPECT_EQ(lb().StoredRankList().RankID, 4);
    ASSERT_EQ(lb().StoredRankList().Rank.size(), 49u);
    EXPECT_EQ(lb().StoredRankList().Rank.front().User.ID, "ai_50");
    for (const RankInfo& r : lb().StoredRankList().Rank) {
        EXPECT_GE(r.User.Score, 15000);
        EXPECT_LT(r.User.Score, 40000);
    }
}

TEST_F(LeaderBoardTest, DueUpdatesMoveRivalsAtMostTenTimes) {
    UserManager::Instance().GuestScore.SetValue(3000);
    lb().RefreshGlobalRank();
    // A copy, so the refreshes below cannot change what the result is compared with.
    const RankList before = lb().StoredRankList();
    const std::string storedBefore = _store->GetString("LeaderBoardManagerRankList");
    now += std::chrono::hours(7);
    lb().RefreshGlobalRank();
    EXPECT_EQ(_store->GetString("LeaderBoardManagerRankList"), storedBefore);  // nothing due yet

    // 507 hours since the first refresh hold 63 whole intervals, well past the cap of ten.
    now += std::chrono::hours(500);
    lb().RefreshGlobalRank();
    const RankList& after = lb().StoredRankList();
    ASSERT_EQ(after.Rank.size(), 49u);
    // Each update either replaces one rival (a new name) or raises one: at most ten rivals differ.
    int replaced = 0, raised = 0;
    for (const RankInfo& r : after.Rank) {
        auto it = std::find_if(before.Rank.begin(), before.Rank.end(),
                               [&](const RankInfo& b) { return b.User.ID == r.User.ID; });
        // A rival raised twice, or replaced and then raised, counts once here, so the sum can be
        // below ten though ten updates ran.
        if (it == before.Rank.end())
            ++replaced;
        else if (it->User.Score != r.User.Score)
            ++raised;
        EXPECT_GE(r.User.Score, 1000);
        EXPECT_LT(r.User.Score, 5000);
    }
    EXPECT_GT(replaced + raised, 0);
    EXPECT_LE(replaced + raised, 10);
    EXPECT_NE(_store->GetString("LeaderBoardManagerRankList"), storedBefore);
    // The reference time moved with the updates: nothing more is due right away.
    EXPECT_EQ(lb().DueUpdates(), 0);
}

TEST_F(LeaderBoardTest, StoredListKeepsItsFieldOrderAndBadTextStartsOver) {
    RankList list;
    list.RankID = 3;
    RankInfo r;
    r.User.ID = "ai_4";
    r.User.Name = "Mara";
    r.User.Country = "DE";
    r.User.Score = 7000;
    r.Rank = 2;
    list.Rank.push_back(r);
    // Compares the exact text, so the field order is fixed and an empty PicUrl is still written.
    EXPECT_EQ(
        list.ToJson(),
        R"({"RankID":3,"Rank":[{"User":{"ID":"ai_4","Name":"Mara","Country":"DE","PicUrl":"","Score":7000},)"
        R"("Rank":2}]})");
    RankList back = RankList::FromJson(list.ToJson());
    EXPECT_EQ(back.RankID, 3);
    ASSERT_EQ(back.Rank.size(), 1u);
    EXPECT_EQ(back.Rank[0].User.Name, "Mara");
    EXPECT_EQ(back.Rank[0].User.Score, 7000);

    LogCapture log;
    // The third text has a valid RankID of 2, yet the result must be 0: one bad entry discards the
    // whole list. Each text logs one error.
    for (const char* bad : {"{", "[]", R"({"RankID":2,"Rank":[{"User":5}]})", "null"}) {
        RankList none = RankList::FromJson(bad);
        EXPECT_EQ(none.RankID, 0) << bad;
        EXPECT_TRUE(none.Rank.empty()) << bad;
    }
    EXPECT_EQ(log.CountErrors(), 4);
}

TEST_F(LeaderBoardTest, TierUpRewardsOnlyTheTierReachedOnce) {
    std::vector<std::vector<ShopDataItem>> rewards;
    std::vector<std::string> texts;
    Callback<std::vector<ShopDataItem>, std::string, std::string> onReward(
        this, "reward", [&](std::vector<ShopDataItem> items, std::string icon, std::string text) {
            rewards.push_back(items);
            texts.push_back(icon + " " + text);
        });
    MessageCenter::AddListener(MessageID::UI_REWARD_SET_REWARD, onReward);
    PlayerData& props = PlayerData::Instance();
    // Counts taken beforehand, so the checks below hold whatever the player starts with.
    const int tips = props.GetPropNum(EPropType::Tip), booms = props.GetPropNum(EPropType::Boom);

    UserManager& user = UserManager::Instance();
    // Sets the score directly, which gives no reward; the tier-up is checked when AddScore runs.
    user.GuestScore.SetValue(1500);  // tier 2
    user.AddScore(100);              // still tier 2: nothing
    EXPECT_TRUE(rewards.empty());
    user.AddScore(20000);  // 1600 -> 21600: from tier 2 straight to tier 4
    // Tier 3 is passed over without a reward of its own, so there is one message, and the items in
    // it are also added to the player's props.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0],
              (std::vector<ShopDataItem>{{EPropType::Tip, 2}, {EPropType::Boom, 1}, {EPropType::Undo, 1}}));
    EXPECT_EQ(texts[0], "rank_4 You reached Solver!");
    EXPECT_EQ(props.GetPropNum(EPropType::Tip), tips + 2);
    EXPECT_EQ(props.GetPropNum(EPropType::Boom), booms + 1);
    user.AddScore(1);  // within tier 4
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(_store->GetInt("UserManagerGuestScore"), 21601);
}

TEST_F(LeaderBoardTest, FriendAnswersAreDroppedAfterSwitchingToGlobal) {
    int friendLists = 0;
    size_t lastSize = 0;
    Callback<std::vector<RankInfo>> onFriends(this, "friends", [&](std::vector<RankInfo> list) {
        ++friendLists;
        lastSize = list.size();
    });
    MessageCenter::AddListener(MessageID::UI_LEADERBOARD_SHOW_FRIEND, onFriends);
    lb().RequestLeaderboard(ELeaderboardType::Friend);  // a guest has no friend list
    Scheduler::Instance().Update();
    Scheduler::Instance().Update();
    EXPECT_EQ(friendLists, 0);

    UserManager::Instance().IsLogin = true;
    lb().RequestLeaderboard(ELeaderboardType::Friend);
    EXPECT_EQ(friendLists, 0);  // the answer waits a frame
    Scheduler::Instance().Update();
    Scheduler::Instance().Update();
    EXPECT_EQ(friendLists, 1);
    EXPECT_EQ(lastSize, 1u);  // no friends: the player alone

    // A cached ranking answers at once; a pending answer after a switch to Global is dropped.
    lb().RequestLeaderboard(ELeaderboardType::Friend);
    // No scheduler update runs in between, so the cached list must have been sent inside the
    // request itself.
    EXPECT_EQ(friendLists, 2);

    // Drops the cached friend ranking; otherwise the next friend request would answer at once and
    // nothing would be pending at the switch. The friend listener stays registered, so its count
    // goes on from 2.
    Restart();
    UserManager::Instance().IsLogin = true;
    UserManager::Instance().IsGetScore = true;
    int globalLists = 0;
    Callback<std::vector<RankInfo>> onGlobal(this, "global", [&](std::vector<RankInfo>) { ++globalLists; });
    MessageCenter::AddListener(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, onGlobal);
    lb().RequestLeaderboard(ELeaderboardType::Friend);
    // Must follow the friend request before any scheduler update, so that the friend answer is
    // still waiting when the type changes.
    lb().RequestLeaderboard(ELeaderboardType::Global);
    EXPECT_EQ(globalLists, 1);
    Scheduler::Instance().Update();
    Scheduler::Instance().Update();
    EXPECT_EQ(friendLists, 2);  // the late friend answer changed nothing
}

}  // namespace
