// The account through the real headless game: with online.json naming the loopback services, the first
// launch opens the first-login page; logging in there through the code screen puts the player's name on the
// leaderboard and the score in the database, and the next start logs in silently without the page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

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

TEST(AccountE2E, WithoutOnlineSettingsTheFirstLaunchGoesStraightToTheMenu) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_FALSE(AppDriver::Showing("FirstLoginUI"));
    EXPECT_FALSE(UserSDK::Instance().IsInitialized());
    EXPECT_EQ(engine::Http::PendingCount(), 0u) << "a guest makes no request";
}

}  // namespace
