// The account through the real headless game: with online.json naming the loopback services, the first
// launch opens the first-login page; logging in there through the code screen puts the player's name on the
// leaderboard and the score in the database, and the next start logs in silently without the page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/platform/Time.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"
#include "support/AppDriver.h"
#include "support/FirebaseServer.h"
#include "support/HttpTestUtil.h"
#include "support/ResourceTree.h"
#include "support/SocialFixture.h"

namespace {

using testsupport::AppDriver;

nlohmann::json ReadNode(const std::string& url) {
    std::optional<engine::HttpResponse> answer;
    engine::Http::Get(url, [&](const engine::HttpResponse& r) { answer = r; });
    if (!PumpUntil([&] { return answer.has_value(); }) || answer->status != 200) return "unreachable";
    return nlohmann::json::parse(answer->body, nullptr, false);
}

// Frames until `done`, with a short pause between them so the loopback services have time to answer;
// false after `seconds` of real time.
bool RunUntilAnswered(AppDriver& app, const std::function<bool()>& done, double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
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
    std::filesystem::create_directories(work.path / "config");
    std::ofstream(work.path / "config" / "online.json") << nlohmann::json{
        {"database_url", db.Url()},
        {"social_url", social.Url()},
        {"app_id", SocialFixture::APP_ID}}.dump();
    const std::string record = db.Url() + "/player_rank/10001.json";
    {
        AppDriver app(work.path);
        // The login's clock follows the game's frames, so the code screen's polling is deterministic.
        UserSDK::Instance().Now = [] { return static_cast<double>(engine::Time::time()); };
        ASSERT_TRUE(app.RunUntil(
            [] { return AppDriver::Showing("FirstLoginUI") && !AppDriver::Showing("LoadingUI"); }, 300));
        EXPECT_FALSE(AppDriver::Showing("MenuUI")) << "the menu waits behind the first-login page";
        app.Frames(30);
        ASSERT_TRUE(app.Tap("FirstLoginUI", "BG/Login"));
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
