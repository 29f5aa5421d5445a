// The leaderboard screen on the shipped template with the account in each state it can be in: logged in
// before the player's entry arrived (loading), logged in with the cloud score (name, tier, rank, the
// player's own row marked), the friend tab of a player without friends, the cloud score arriving while the
// screen is open, and the percentile given to its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/UIDynamic.h"
#include "meta/DownloadUtil.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/screen/LeaderBoardUI.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

class LeaderBoardScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterBoardComponents();  // the recycling row view of the list
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        UserManager::Instance().Initialize();
        LeaderBoardManager::Instance().Initialize();
        LeaderBoardManager::Instance().SeedRandom(7);
    }
    static void LogIn(bool user, bool score, int cloudScore = 0) {
        UserManager& u = UserManager::Instance();
        u.IsLogin = true;
        u.IsGetUser = user;
        u.IsGetScore = score;
        u.UserInfo.ID = "10203040";
        u.UserInfo.Name = "Ada";
        u.UserInfo.Country = "GB";
        u.UserInfo.Score = cloudScore;
    }
    LeaderBoardUI* Open() {
        ScreenCalls::ShowUI("LeaderBoardUI");
        fx.Frame(2);
        return dynamic_cast<LeaderBoardUI*>(ui->GetGameUI("LeaderBoardUI"));
    }
    std::string TextAt(const char* path) const {
        engine::Node* n = ui->GetUITree("LeaderBoardUI")->Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    bool Active(const char* path) const {
        engine::Node* n = ui->GetUITree("LeaderBoardUI")->Find(path);
        return n && n->activeInHierarchy();
    }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
};

TEST_F(LeaderBoardScreenTest, LoggedInBeforeTheEntryArrivesShowsTheLoadingMark) {
    LogIn(false, false);
    LeaderBoardUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Active("Content/Loading"));
    EXPECT_TRUE(Active("Content/List"));
    EXPECT_FALSE(Active("Content/NotLogin"));
    EXPECT_TRUE(screen->Entries().empty());
    EXPECT_EQ(TextAt("Content/Self/Name"), "Guest");
    EXPECT_EQ(TextAt("Content/Self/Rank"), "");
}

TEST_F(LeaderBoardScreenTest, TheCloudScorePlacesThePlayerAndMarksTheirRow) {
    LogIn(true, true, 20000);  // tier 4: 15000 to 40000
    LeaderBoardUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Entries().size(), 50u);
    EXPECT_FALSE(Active("Content/Loading"));
    EXPECT_EQ(TextAt("Content/Self/Name"), "Ada");
    EXPECT_EQ(TextAt("Content/Self/Score"), "20000/40000");
    EXPECT_EQ(TextAt("Content/Self/Tier"), "Solver");
    int self = -1;
    for (const RankInfo& r : screen->Entries())
        if (r.User.ID == "10203040") self = r.Rank;
    ASSERT_GT(self, 0);
    EXPECT_EQ(TextAt("Content/Self/Rank"), "#" + std::to_string(self));
    // The player's own row, once scrolled into sight, wears the "self" background; the others do not.
    engine::Node* list = ui->GetUITree("LeaderBoardUI")->Find("Content/List");
    auto* rows = list->GetComponent<UIDynamic>();
    rows->SetIndexInSightSmoothly(self - 1, 0.0f);
    fx.Frame(3);
    int marked = 0;
    for (UIDynamicItem* view : rows->useList()) {
        const bool mine = view->DataIndex == self - 1;
        const std::string bg = view->node()->GetComponent<engine::Image>()->sprite();
        EXPECT_EQ(bg, mine ? "lb_row_me" : "lb_row_other") << "row " << view->DataIndex;
        marked += mine;
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(LeaderBoardScreenTest, TheFriendTabOfAPlayerWithoutFriendsHoldsOnlyThePlayer) {
    LogIn(true, true, 1200);
    LeaderBoardUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ui->GetUITree("LeaderBoardUI")
        ->Find("Content/Tabs/Friend")
        ->GetComponent<engine::Toggle>()
        ->SetIsOn(true);
    fx.Frame(3);  // friend answers are handled a frame later
    EXPECT_EQ(screen->ShownType(), ELeaderboardType::Friend);
    ASSERT_EQ(screen->Entries().size(), 1u);
    EXPECT_EQ(screen->Entries()[0].User.Name, "Ada");
    EXPECT_FALSE(Active("Content/NotLogin"));
    // A global list sent while the friend tab is up is not shown.
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, std::vector<RankInfo>(5));
    EXPECT_EQ(screen->Entries().size(), 1u);
}

TEST_F(LeaderBoardScreenTest, TheCloudScoreArrivingWhileOpenShowsTheGlobalList) {
    LogIn(true, false, 0);
    LeaderBoardUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextAt("Content/Self/Name"), "Ada");
    EXPECT_EQ(TextAt("Content/Self/Score"), "0");
    EXPECT_TRUE(screen->Entries().empty());
    LogIn(true, true, 7000);
    MessageCenter::SendMessage(MessageID::GET_DB_USER_SCORE);
    fx.Frame();
    EXPECT_EQ(screen->Entries().size(), 50u);
    EXPECT_EQ(TextAt("Content/Self/Score"), "7000/15000");
    // Closed, it hears no more.
    ScreenCalls::CloseUI("LeaderBoardUI");
    fx.Frame(30);
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, std::vector<RankInfo>(3));
    EXPECT_EQ(screen->Entries().size(), 50u);
}

// Built ahead from the menu, the list's rows are made and filled before the screen opens; the first frame
// after opening must show the rows in sight each with its own entry, as a screen opened cold does, for a
// guest and for a logged-in player (whose own row is in the list).
TEST_F(LeaderBoardScreenTest, BuiltAheadTheFirstFrameShowsEachRowWithItsOwnEntry) {
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "guest");
        if (loggedIn) LogIn(true, true, 20000);
        ui->JustLoadUIObj("LeaderBoardUI");
        engine::Node* tree = ui->GetUITree("LeaderBoardUI");
        ASSERT_NE(tree, nullptr);
        auto* rows = tree->Find("Content/List")->GetComponent<UIDynamic>();
        ASSERT_NE(rows, nullptr);
        EXPECT_FALSE(rows->useList().empty()) << "the rows in sight are made ahead";
        ScreenCalls::ShowUI("LeaderBoardUI");
        fx.Frame(1);
        auto* screen = dynamic_cast<LeaderBoardUI*>(ui->GetGameUI("LeaderBoardUI"));
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->Entries().size(), 50u);
        ASSERT_EQ(rows->useList().size(), static_cast<size_t>(rows->viewCount));
        const std::string selfId = LeaderBoardManager::Instance().UserRank.User.ID;
        std::vector<bool> seen(rows->useList().size(), false);
        for (UIDynamicItem* view : rows->useList()) {
            ASSERT_GE(view->DataIndex, 0);
            ASSERT_LT(view->DataIndex, rows->viewCount);
            seen[static_cast<size_t>(view->DataIndex)] = true;
            const RankInfo& entry = screen->Entries()[static_cast<size_t>(view->DataIndex)];
            engine::Node* row = view->node();
            EXPECT_EQ(row->Find("Name")->GetComponent<engine::Text>()->text(), entry.User.Name);
            EXPECT_EQ(row->Find("Score")->GetComponent<engine::Text>()->text(),
                      std::to_string(entry.User.Score));
            EXPECT_EQ(row->Find("Badge")->activeSelf(), entry.Rank <= 3) << "row " << view->DataIndex;
            if (entry.Rank > 3) {
                EXPECT_EQ(row->Find("Rank")->GetComponent<engine::Text>()->text(),
                          std::to_string(entry.Rank));
            }
            EXPECT_EQ(row->GetComponent<engine::Image>()->sprite(),
                      entry.User.ID == selfId ? "lb_row_me" : "lb_row_other");
            EXPECT_EQ(row->rect().anchoredPosition().y, rows->PositionOf(view->DataIndex).y);
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), rows->viewCount);
        ScreenCalls::CloseUI("LeaderBoardUI");
        fx.Frame(2);
        ui->DestroyAllGameUI();
        fx.Frame(1);
    }
}

TEST(LeaderBoardPercentile, RankOverPlayersRoundedHalfToEven) {
    struct Case {
        int rank, players, percent;
    };
    const Case cases[] = {{1, 50, 2}, {50, 50, 100}, {27, 50, 54}, {1, 8, 12},
                          {3, 8, 38}, {1, 3, 33},    {1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LeaderBoardUI::Percentile(c.rank, c.players), c.percent) << c.rank << "/" << c.players;
    EXPECT_EQ(LeaderBoardUI::BadgeSprite(1), "tu_huizhang_1");
    EXPECT_EQ(LeaderBoardUI::BadgeSprite(3), "tu_huizhang_3");
    EXPECT_EQ(LeaderBoardUI::BadgeSprite(4), "");
    EXPECT_EQ(LeaderBoardUI::BadgeSprite(0), "");
}

}  // namespace
