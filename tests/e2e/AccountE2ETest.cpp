// The account through the real headless game: with online.json naming the loopback services, the first
// launch opens the first-login page; logging in there through the code screen puts the player's name on the
// leaderboard and the score in the database, and the next start logs in silently without the page. Deleting
// the account leaves no saved game to continue.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapSaver.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"
#include "support/AppDriver.h"
#include "support/FirebaseServer.h"
#include "support/HttpTestUtil.h"
#include "support/OnlineApp.h"
#include "support/ResourceTree.h"
#include "support/SocialFixture.h"

namespace {

using testsupport::AppDriver;
using testsupport::RunUntilAnswered;
using testsupport::TapLoginOnTheFirstLoginPage;

nlohmann::json ReadNode(const std::string& url) {
    std::optional<engine::HttpResponse> answer;
    engine::Http::Get(url, [&](const engine::HttpResponse& r) { answer = r; });
    if (!PumpUntil([&] { return answer.has_value(); }) || answer->status != 200) return "unreachable";
    return nlohmann::json::parse(answer->body, nullptr, false);
}

bool PlayerOnTheGlobalList(const std::string& name) {
    for (const RankInfo& r : LeaderBoardManager::Instance().RefreshGlobalRank())
        if (r.User.Name == name) return true;
    return false;
}

TEST(AccountE2E, FirstLaunchLogsInFromTheFirstLoginPageAndTheNextStartLogsInSilently) {
    if (!FirebaseServer::Installed())
        GTEST_SKIP() << "database server not installed (run tools/install-deps.sh)";
    KeepLoopbackOffProxies();
    FirebaseServer db;
    ASSERT_TRUE(db.Ready());
    SocialFixture social;
    testsupport::TempDir work;
    testsupport::WriteOnlineSettings(work.path, db.Url(), social.Url());
    const std::string record = db.Url() + "/player_rank/10001.json";
    {
        AppDriver app(work.path);
        ASSERT_TRUE(TapLoginOnTheFirstLoginPage(app));
        EXPECT_FALSE(AppDriver::Showing("MenuUI")) << "the menu waits behind the first-login page";
        ASSERT_TRUE(RunUntilAnswered(app, [] { return AppDriver::Showing("DeviceLoginUI"); }));
        EXPECT_EQ(AppDriver::TextAt("DeviceLoginUI", "BG/CodeBox/Code"), SocialFixture::USER_CODE);

        // The service confirms at its second question; the page goes and the menu comes.
        ASSERT_TRUE(RunUntilAnswered(app, [] { return UserManager::Instance().IsGetScore; }));
        // The code screen and the page go once the login is confirmed.
        EXPECT_TRUE(app.RunUntil(
            [] {
                return AppDriver::Showing("MenuUI") && !AppDriver::Showing("FirstLoginUI") &&
                       !AppDriver::Showing("DeviceLoginUI");
            },
            120));
        EXPECT_TRUE(PlayerOnTheGlobalList("Mara Quell"));
        EXPECT_TRUE(UserManager::Instance().IsGotLoginReward.GetValue());

        UserManager::Instance().AddScore(120);
        ASSERT_TRUE(RunUntilAnswered(app, [] { return engine::Http::PendingCount() == 0; }));
        app.Frames(5);
        EXPECT_EQ(ReadNode(record)["Name"], "Mara Quell");
        EXPECT_EQ(ReadNode(record)["Score"], 120);
    }
    {
        AppDriver app(work.path);
        ASSERT_TRUE(app.WaitForMenu());
        EXPECT_FALSE(AppDriver::Showing("FirstLoginUI"));
        ASSERT_TRUE(RunUntilAnswered(app, [] { return UserManager::Instance().IsGetScore; }));
        EXPECT_EQ(UserManager::Instance().LifetimeScore(), 120);
        EXPECT_TRUE(PlayerOnTheGlobalList("Mara Quell"));
        EXPECT_EQ(social.CountPath("/device/login_status"), 2) << "no new login was asked for";
    }
}

// A Classic game left for the menu stays saved, in the store and in the board's records in memory. Deleting
// the account empties the store, and the held game goes with it: Classic deals a new board, and nothing of
// the old one is written back.
TEST(AccountE2E, DeletingTheAccountLeavesNoGameToContinue) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.EnterMode("Modes/Classic"));  // true with a board in play
    MapBase* board = LevelManager::Instance().CurMap;
    const size_t dealt = board->NodeList.size();
    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
    app.Frames(40);
    ASSERT_GT(board->NodeList.size(), dealt);
    ASSERT_TRUE(app.LeaveForTheMenu());
    MapSaver* saver = board->GetMapSaver();
    const std::string played = saver->CurNodeList.Value();
    ASSERT_FALSE(played.empty()) << "the game is saved";
    auto& store = engine::PrefsStore::Current();
    ASSERT_TRUE(store.HasKey(saver->CurNodeList.Key()));

    ASSERT_TRUE(ScreenCalls::ShowUI("DelAccountUI"));
    UIButton* confirm = AppDriver::UINode("DelAccountUI", "BG/Confirm")->GetComponent<UIButton>();
    ASSERT_TRUE(app.RunUntil([confirm] { return confirm->interactable; }, 60 * 17));
    ASSERT_TRUE(app.Tap("DelAccountUI", "BG/Confirm"));
    app.Frames(30);
    EXPECT_TRUE(saver->IsMapEmpty()) << "no game left to continue";
    EXPECT_EQ(saver->CurScore.Value(), 0);
    EXPECT_FALSE(store.HasKey(saver->CurNodeList.Key())) << "nothing written back";

    ASSERT_TRUE(app.EnterMode("Modes/Classic"));
    EXPECT_EQ(board->NodeList.size(), dealt) << "a new board, not the one played";
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/AddCount/AddCount"),
              std::to_string(GameManager::DEFAULT_ADD_COUNT));
    EXPECT_NE(saver->CurNodeList.Value(), played);
    std::string shown;
    MapSaver::WriteNodeList(board->NodeList, shown);
    EXPECT_EQ(saver->CurNodeList.Value(), shown) << "the new board is what is saved";
    EXPECT_EQ(BoardTextItem("CurNodeList", EGameMode::Classic).Value(), shown) << "the store reads it back";
}

TEST(AccountE2E, WithoutOnlineSettingsTheFirstLaunchGoesStraightToTheMenu) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_FALSE(AppDriver::Showing("FirstLoginUI"));
    EXPECT_FALSE(UserSDK::Instance().IsInitialized());
    EXPECT_EQ(engine::Http::PendingCount(), 0u) << "a guest makes no request";
}

}  // namespace
