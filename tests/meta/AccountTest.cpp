// The player's account against a real realtime-database server and the loopback social service: the guest
// score raised into the cloud, the one-time login reward, the friend list answered once per friend and once
// more with the scores, deletion logged in and out, the device login's refusal, expiry and cancel, and
// services that are down, slow or answer garbage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/PlayerData.h"
#include "meta/FirebaseDB.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"
#include "support/FirebaseServer.h"
#include "support/HttpTestUtil.h"
#include "support/LocalHttpServer.h"
#include "support/MemoryPrefsTest.h"
#include "support/SocialFixture.h"

namespace fs = std::filesystem;

namespace {

// How long a request to a server that is up may take: the answer ends the wait at once, and a loaded machine
// may be slow. Cases about slow services give the service under test a short time-out of its own.
constexpr float kAnswerLimit = 30.0f;
constexpr float kSlowServiceLimit = 0.5f;  // their slow answers come three times later

// Straight to the server, past the code under test.
nlohmann::json ReadNode(const std::string& url) {
    std::optional<engine::HttpResponse> answer;
    engine::Http::Get(
        url, [&](const engine::HttpResponse& r) { answer = r; }, kAnswerLimit);
    // The wait stands first in the condition, so the answer is dereferenced only once it has
    // arrived.
    if (!PumpUntil([&] { return answer.has_value(); }, kAnswerLimit) || answer->status != 200)
        return "unreachable";
    // With exceptions turned off, a body that isn't JSON becomes a discarded value, which makes
    // the caller's comparison fail instead of throwing out of the test.
    return nlohmann::json::parse(answer->body, nullptr, false);
}

::testing::AssertionResult PutNode(const std::string& url, const std::string& body) {
    // The body goes out as raw JSON text: "700" stores a number, and "null" removes the node
    // together with everything below it. The result carries its own message, so the caller's
    // ASSERT_TRUE prints the address and status of a PUT that failed.
    engine::HttpRequest put;
    put.method = engine::HttpMethod::Put;
    put.url = url;
    put.body = body;
    put.timeoutSeconds = kAnswerLimit;
    std::optional<engine::HttpResponse> answer;
    engine::Http::Send(put, [&](const engine::HttpResponse& r) { answer = r; });
    if (!PumpUntil([&] { return answer.has_value(); }, kAnswerLimit))
        return ::testing::AssertionFailure() << "no answer to the PUT of " << url;
    if (answer->status != 200)
        return ::testing::AssertionFailure()
               << "PUT of " << url << ": status " << answer->status << " " << answer->error;
    return ::testing::AssertionSuccess();
}

// Runs the real account singletons in a small frame loop of its own. Start builds them, Frame
// delivers answers and advances time, and Settle lets chains of requests finish. Listeners set in
// SetUp collect the login messages, opened screens and rewards that the tests compare afterwards.
// The preferences, the token file and the database outlive a Start, which is why a second Start in
// one test acts as a restart of the game.
class AccountTest : public testsupport::MemoryPrefsTest {
  protected:
    // One server serves the whole suite, so what a test stores is still there for the next one.
    // SetUp therefore empties player_rank before each test.
    static inline std::unique_ptr<FirebaseServer> db;

    static void SetUpTestSuite() {
        KeepLoopbackOffProxies();
        db = std::make_unique<FirebaseServer>();
    }
    static void TearDownTestSuite() {
        // The HTTP client is shut down while the server still exists, so no request is left
        // talking to a server that is being destroyed.
        engine::Http::Shutdown();
        db.reset();
    }

    void SetUp() override {
        MemoryPrefsTest::SetUp();
        // GoogleTest calls TearDown even after a skip, so TearDown has to cope with an unset dir
        // and with managers that Start never built.
        if (!FirebaseServer::Installed())
            GTEST_SKIP() << "database server not installed (run tools/install-deps.sh)";
        ASSERT_TRUE(db->Ready()) << "the database server did not start";
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        MLocalizationManager::Instance().ForceDeviceLanguage("en");
        ConfigManger::Instance().Initialize();
        // Process id and test name together keep test processes running side by side apart, as
        // well as the tests within one process.
        dir = fs::temp_directory_path() / ("tenfold-account-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted run may carry the same name.
        // An old token file in it would log the player in without being asked.
        fs::remove_all(dir);
        fs::create_directories(dir);
        tokenFile = (dir / UserSDK::TOKEN_FILE).string();
        // Every test uses its own players, so records of one never meet another's.
        ASSERT_TRUE(PutNode(db->Url() + "/player_rank.json", "null"));
        // Screens the account opens are recorded; this test has no screen manager.
        ScreenCalls::Route({[this](std::string_view name, const ScreenArgs&) {
                                shown.emplace_back(name);
                                return true;
                            },
                            [](std::string_view) {}, [](std::string_view, std::function<void()>) {}});
        MessageCenter::AddListener(
            MessageID::LOGIN_STATE_CHANGE,
            Callback<bool>(this, "test.login", [this](bool s) { loginStates.push_back(s); }));
        MessageCenter::AddListener(
            MessageID::UI_REWARD_SET_REWARD,
            Callback<std::vector<ShopDataItem>, std::string, std::string>(
                this, "test.reward", [this](std::vector<ShopDataItem> items, std::string icon, std::string) {
                    // The items and the first string are kept, and the last string is dropped.
                    // Tests find the items in first and that string in second.
                    rewards.push_back({items, icon});
                }));
    }
    void TearDown() override {
        // Answers still on their way are delivered while the managers exist. Then the managers go,
        // and the directory with the token file goes last, when nothing is left that uses it.
        Settle();
        Drop();
        fs::remove_all(dir);
    }

    // The account as start-up builds it: the database opened, the service configured, the managers
    // initialised from the store (a token file from an earlier run logs the player in silently).
    void Start(const OnlineSettings& online, float databaseTimeout = kAnswerLimit,
               float socialTimeout = kAnswerLimit) {
        // Nothing held in memory by an earlier Start may survive, or the second Start would not
        // show what is really read back from the store and the token file.
        Drop();
        PlayerData::Instance().Initialize();
        FirebaseDB& fdb = FirebaseDB::Instance();
        fdb.Configure(online.DatabaseUrl, "");
        fdb.TimeoutSeconds = databaseTimeout;
        if (online.HasDatabase()) fdb.InitDatabase();
        // Token path, clock and time-out are set before UserManager initialises, because with a
        // token file present the login begins without any call to Login.
        UserSDK& sdk = UserSDK::Instance();
        sdk.Configure(online, tokenFile);
        // The service reads the fixture's clock instead of the real one, so a test decides how
        // fast a login code ages.
        sdk.Now = [this] { return clock; };
        sdk.TimeoutSeconds = socialTimeout;
        UserManager::Instance().Initialize();
        LeaderBoardManager::Instance().Initialize();
    }
    // Destroys in the exact reverse of the order in which Start initialises, so a manager goes
    // while the ones set up before it are still there.
    static void Drop() {
        LeaderBoardManager::DestroyInstance();
        UserManager::DestroyInstance();
        UserSDK::DestroyInstance();
        FirebaseDB::DestroyInstance();
        PlayerData::DestroyInstance();
    }

    // One frame: answers, then the scheduler, with the device login's clock a little further on.
    void Frame() {
        engine::Http::Poll();
        // Time for the device login is counted in frames: a code valid for 30 seconds lasts 120
        // frames, however fast or slow the machine is.
        clock += 0.25;
        Scheduler::Instance().Update();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = kAnswerLimit) {
        return PumpUntil(done, seconds, [this] { Frame(); });
    }
    // Until every request sent has been answered and what the answers caused one frame later has run.
    void Settle() {
        // Both counts are needed. A request that has been answered but whose callback hasn't run
        // yet is no longer waiting for the network, though its effects are still to come.
        auto idle = [] {
            return engine::Http::PendingCount() == 0 && engine::Http::QueuedAnswerCount() == 0;
        };
        // An idle client doesn't mean the work is done, because handling one answer may send the
        // next request, as a login does when it goes on to read the score. Each round waits for
        // idle and runs three more frames, so follow-up requests are sent and the next round waits
        // for them. One call moves the login clock by at least 9 frames, or 2.25 seconds.
        for (int round = 0; round < 3; ++round) {
            PumpUntil(idle, kAnswerLimit, [this] { Frame(); });
            for (int i = 0; i < 3; ++i) Frame();
        }
    }
    // The player logs in from the first-open page and the service confirms; done once the cloud score is in.
    void LoginAndRead(const char* scene = "first_open") {
        // IsGetScore tells that the score step has ended, not that the database answered: it also
        // becomes true in the cases where the database is down. The ASSERT leaves this helper
        // alone, and the calling test carries on after it.
        UserManager::Instance().Login(scene);
        ASSERT_TRUE(RunUntil([] { return UserManager::Instance().IsGetScore; })) << "no cloud score";
        Settle();
    }
    nlohmann::json Record(const std::string& id) {
        return ReadNode(db->Url() + "/player_rank/" + id + ".json");
    }
    static UserManager& User() { return UserManager::Instance(); }
    static int Props(EPropType t) { return PlayerData::Instance().GetPropNum(t); }

    fs::path dir;
    std::string tokenFile;
    // In seconds. The starting value has no link to the real time; differences are what count. It
    // keeps running across a second Start within the same test.
    double clock = 1000.0;
    std::vector<bool> loginStates;
    std::vector<std::string> shown;
    std::vector<std::pair<std::vector<ShopDataItem>, std::string>> rewards;
};

TEST_F(AccountTest, GuestScoreRaisesALowerCloudScoreAndNeverLowersAHigherOne) {
    struct Case {
        int cloud;
        int expected;
    };
    // The login keeps the larger of the two scores: guest 3000 against cloud 1200 gives 3000, and
    // against cloud 5000 gives 5000.
    for (const Case c : {Case{1200, 3000}, Case{5000, 5000}}) {
        SCOPED_TRACE(c.cloud);
        SocialFixture social;
        ASSERT_TRUE(PutNode(db->Url() + "/player_rank/10001/Score.json", std::to_string(c.cloud)));
        // Both cases use the same player id. Without removing the token file and clearing the
        // store, the second case would log in silently with the reward flag of the first already
        // set.
        fs::remove(tokenFile);
        _store->DeleteAll();
        // Has to be stored before Start, since UserManager reads the guest score while it
        // initialises.
        engine::PrefsStore::Current().SetInt("UserManagerGuestScore", 3000);
        Start(social.Online(db->Url()));
        ASSERT_EQ(User().GuestScore.GetValue(), 3000);

        LoginAndRead();
        EXPECT_EQ(User().UserInfo.Score, c.expected);
        // Once logged in, the lifetime score is the cloud score alone. A sum with the guest score
        // would give 6000 in the first case.
        EXPECT_EQ(User().LifetimeScore(), c.expected);
        EXPECT_EQ(User().GuestScore.GetValue(), 3000) << "the guest score is never cleared by a login";
        ::UserInfo expected = SocialFixture::Player();
        expected.Score = c.expected;
        // Only the Score child was stored beforehand, so a match with the full record shows that
        // the login also wrote the player's other fields. Both sides are compared as parsed JSON,
        // which makes the order of keys irrelevant.
        EXPECT_EQ(Record("10001"), nlohmann::json::parse(FirebaseDB::RecordJson(expected)));

        // Later gains go to the cloud record, and only there.
        User().AddScore(25);
        Settle();
        EXPECT_EQ(Record("10001")["Score"], c.expected + 25);
        EXPECT_EQ(User().GuestScore.GetValue(), 3000);
    }
}

TEST_F(AccountTest, LoginRewardComesOnceOnThePlayersFirstLoginAndNotOnTheSilentOne) {
    SocialFixture social;
    Start(social.Online(db->Url()));
    // The starting amounts are read first and the checks compare against them, so the test doesn't
    // depend on how many items a new player gets.
    const int tips = Props(EPropType::Tip), undos = Props(EPropType::Undo);
    LoginAndRead();
    EXPECT_EQ(Props(EPropType::Tip), tips + 2);
    EXPECT_EQ(Props(EPropType::Undo), undos + 1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].first, Const::LoginRewards);
    EXPECT_EQ(rewards[0].second, "UI_FB_reward");
    // The order matters: the device login page comes up first, and the reward page follows when
    // the login has succeeded.
    EXPECT_EQ(shown, (std::vector<std::string>{"DeviceLoginUI", "RewardUI"}));
    // Read straight from the store to show that the flag is persisted, not just held in memory.
    // The key has to be spelled exactly as it is stored.
    EXPECT_TRUE(engine::PrefsStore::Current().GetInt("serManagerGuest_getLoginReward", 0) != 0);

    // The token is kept for the player alone, and nowhere in the log.
    struct stat st {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves the permission bits alone. 0600 is read
    // and write for the owner and nothing for anybody else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A restart logs in silently: no login request, no reward.
    LogCapture log;
    // Taken before the restart. An unchanged count afterwards proves that the login came from the
    // token file and no new code was requested.
    const int codeRequests = social.CountPath("/device/login");
    Start(social.Online(db->Url()));
    ASSERT_TRUE(RunUntil([] { return UserManager::Instance().IsGetScore; }));
    Settle();
    EXPECT_EQ(social.CountPath("/device/login"), codeRequests);
    EXPECT_EQ(User().UserInfo.Name, "Mara Quell");
    EXPECT_EQ(Props(EPropType::Tip), tips + 2);
    EXPECT_EQ(rewards.size(), 1u);
    // A login the player asks for while logged in answers at once, and the reward stays taken.
    User().Login("leader_board");
    Settle();
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(log.Count(SocialFixture::TOKEN), 0);
}

TEST_F(AccountTest, SilentLoginOfAPlayerWhoNeverTookTheRewardGrantsNothing) {
    SocialFixture social;
    // Puts the player in a state that a normal login doesn't leave behind: a valid token with no
    // reward flag. The file must exist before Start, which is when it is read.
    ASSERT_TRUE(UserSDK::WriteTokenFile(tokenFile, SocialFixture::TOKEN));
    Start(social.Online(db->Url()));
    ASSERT_TRUE(RunUntil([] { return UserManager::Instance().IsGetScore; }));
    Settle();
    EXPECT_TRUE(User().IsLogin);
    // The flag stays unset, so the silent login neither pays the reward out nor marks it as taken.
    EXPECT_FALSE(User().IsGotLoginReward.GetValue());
    EXPECT_TRUE(rewards.empty());
    // Calling back() on an empty vector is undefined, hence the ASSERT. Just the last message is
    // checked, so the number of messages before it is left open.
    ASSERT_FALSE(loginStates.empty());
    EXPECT_TRUE(loginStates.back());
}

TEST_F(AccountTest, ThreeFriendsAreAnsweredFourTimes) {
    SocialFixture social;
    ASSERT_TRUE(PutNode(db->Url() + "/player_rank/20001/Score.json", "700"));
    ASSERT_TRUE(PutNode(db->Url() + "/player_rank/20003/Score.json", "4200"));  // 20002 has no record: 0
    Start(social.Online(db->Url()));
    LoginAndRead();

    std::vector<std::vector<::UserInfo>> answers;
    // The callback runs several times for one request. Each list is copied as it arrives, which
    // keeps the growing steps apart for the checks below.
    User().RequestFriendList([&](std::optional<std::vector<::UserInfo>> friends) {
        ASSERT_TRUE(friends.has_value());
        answers.push_back(*friends);
    });
    // Waits for four answers, then settles and checks for exactly four, so that a fifth one coming
    // late would be noticed.
    ASSERT_TRUE(RunUntil([&] { return answers.size() >= 4; }));
    Settle();
    ASSERT_EQ(answers.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        // The lists grow by one friend per answer, to sizes 1, 2 and 3, all with score 0. The
        // fourth answer has the same three friends with the scores read from the database.
        ASSERT_EQ(answers[i].size(), i + 1);
        for (const ::UserInfo& f : answers[i]) EXPECT_EQ(f.Score, 0);
    }
    ASSERT_EQ(answers[3].size(), 3u);
    EXPECT_EQ(answers[3][0].Score, 700);
    EXPECT_EQ(answers[3][1].Score, 0);
    EXPECT_EQ(answers[3][2].Score, 4200);
    EXPECT_EQ(answers[3][0].Country, "HR");
    EXPECT_EQ(answers[3][1].Country, "") << "no nested location: no country";
    EXPECT_EQ(answers[3][1].PicUrl, "");
    EXPECT_EQ(answers[3][2].PicUrl, "https://pics.invalid/ken.png");

    // Asked again: the finished list at once, no new query.
    const int queries = social.CountPath("/me/friends");
    User().RequestFriendList([&](std::optional<std::vector<::UserInfo>> friends) {
        ASSERT_TRUE(friends.has_value());
        answers.push_back(*friends);
    });
    // No frame runs between the request and this check, so the callback must have been called
    // inside RequestFriendList itself.
    EXPECT_EQ(answers.size(), 5u);
    EXPECT_EQ(social.CountPath("/me/friends"), queries);
}

TEST_F(AccountTest, DeletingWhileLoggedInLeavesNoRecordAndNoLogin) {
    SocialFixture social;
    Start(social.Online(db->Url()));
    LoginAndRead();
    // Makes sure there is a record to delete. Without it, the null found later would prove
    // nothing.
    ASSERT_EQ(Record("10001")["Name"], "Mara Quell");

    // Drops the messages of the login, so the list compared below holds what the deletion sent: a
    // single false.
    loginStates.clear();
    User().DelAccount();
    Settle();
    EXPECT_TRUE(Record("10001").is_null()) << Record("10001").dump();
    EXPECT_FALSE(fs::exists(tokenFile));
    EXPECT_FALSE(User().IsLogin);
    EXPECT_EQ(loginStates, std::vector<bool>{false});
    // Play goes on as a guest: nothing more reaches the cloud.
    User().AddScore(40);
    Settle();
    EXPECT_TRUE(Record("10001").is_null());
}

TEST_F(AccountTest, DeletingWhileLoggedOutWritesNothing) {
    SocialFixture social;
    LocalHttpServer database;  // records every request the account would make
    // The account gets a working database address on purpose. With none configured, the absence of
    // requests would say nothing about DelAccount.
    Start(social.Online(database.Url("")));
    User().AddScore(300);
    User().DelAccount();
    // Gives a stray request the time to be sent and recorded before the requests are counted.
    Settle();
    EXPECT_TRUE(database.Requests().empty());
    EXPECT_EQ(social.Server().Requests().size(), 0u);
    EXPECT_TRUE(loginStates.empty());
}

TEST_F(AccountTest, LogoutForgetsTheLoginAndTheFriends) {
    SocialFixture social;
    Start(social.Online(db->Url()));
    LoginAndRead();
    loginStates.clear();
    std::vector<std::string> hints;
    // The handler is shared by the whole program and refers to the local hints, so it is reset
    // right after Logout, before hints goes out of scope.
    CommonFunction::ShowHintHandler = [&](const std::string& text) { hints.push_back(text); };
    User().Logout();
    CommonFunction::ShowHintHandler = nullptr;
    EXPECT_EQ(hints, std::vector<std::string>{"You have logged out."});
    EXPECT_FALSE(User().IsLogin || User().IsGetScore || User().IsGetUser);
    EXPECT_EQ(loginStates, std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(tokenFile));
    EXPECT_EQ(UserSDK::Instance().UserLoginState, ERequestUserState::None);
    // The outer optional tells whether the callback ran at all, the inner one whether it was given
    // a list. Here it must have run, without any frame in between, and brought no list.
    std::optional<std::optional<std::vector<::UserInfo>>> answer;
    User().RequestFriendList([&](std::optional<std::vector<::UserInfo>> f) { answer = f; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value()) << "logged out: no friends";
}

// ---------------------------------------------------------------- the device login

TEST_F(AccountTest, DeviceLoginEndsRefusedExpiredOrCancelled) {
    enum class How { ServerRefuses, ServerExpires, CodeRunsOut, PlayerCancels };
    struct Case {
        How how;
        SocialFixture::Answer answer;
        EDeviceLoginStep step;
        const char* line;  // the one log line that says why
    };
    const Case cases[] = {
        {How::ServerRefuses, SocialFixture::Answer::Refuse, EDeviceLoginStep::Refused, "refused the login"},
        {How::ServerExpires, SocialFixture::Answer::Expire, EDeviceLoginStep::Expired, "code expired"},
        {How::CodeRunsOut, SocialFixture::Answer::Never, EDeviceLoginStep::Expired, "code expired"},
        {How::PlayerCancels, SocialFixture::Answer::Never, EDeviceLoginStep::Cancelled, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        SocialFixture::Settings settings;
        settings.answer = c.answer;
        settings.pendingPolls = 2;
        settings.expiresIn = 30;
        SocialFixture social(settings);
        Start(social.Online(db->Url()));
        LogCapture log;
        User().Login("leader_board");
        // This has to be a view of the service's live state, since the waits below read the
        // changing step through it. It is fetched anew in each case because Start replaces the
        // service object.
        const DeviceLogin& login = UserSDK::Instance().CurrentDeviceLogin();
        ASSERT_TRUE(RunUntil([&] { return login.Step == EDeviceLoginStep::WaitingForPlayer; }));
        EXPECT_EQ(login.UserCode, SocialFixture::USER_CODE);
        EXPECT_EQ(login.VerificationUrl, social.Url() + "/device");
        EXPECT_EQ(UserSDK::Instance().DeviceLoginSecondsLeft(), 30);
        // No frame runs between the two readings, so adding 10 to the clock takes exactly 10 off
        // the 30 seconds.
        clock += 10;
        EXPECT_EQ(UserSDK::Instance().DeviceLoginSecondsLeft(), 20) << "the countdown follows the clock";

        if (c.how == How::PlayerCancels) {
            // Waits until polling has begun, so that the cancel has something to stop.
            ASSERT_TRUE(RunUntil([&] { return social.Polls() >= 1; }));
            UserSDK::Instance().CancelDeviceLogin();
            const int polls = social.Polls();
            for (int i = 0; i < 40; ++i) Frame();  // ten seconds on the login's clock
            Settle();
            EXPECT_EQ(social.Polls(), polls) << "no question after the cancel";
        } else {
            // When the server never decides, the clock alone ends this wait: about 20 seconds of
            // the code are left here, which is some 80 frames.
            ASSERT_TRUE(RunUntil([&] { return !login.Running(); }));
        }
        Settle();
        EXPECT_EQ(login.Step, c.step);
        EXPECT_FALSE(User().IsLogin);
        EXPECT_FALSE(fs::exists(tokenFile));
        EXPECT_TRUE(loginStates.empty());
        EXPECT_TRUE(rewards.empty());
        // A cancel by the player has no log line to look for, so its entry is null and must not
        // reach Count.
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1);
        }
        if (c.how == How::CodeRunsOut) {
            EXPECT_GE(social.Polls(), 2) << "asked until the code ran out";
        }
    }
}

// ---------------------------------------------------------------- services that fail

TEST_F(AccountTest, SocialServiceDownSlowOrGarbageLeavesAGuestWithOneLogLine) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;  // for every path; status 0: nobody listens
    };
    const Case cases[] = {
        {"down", {0, "", 0}},
        {"slow", {200, "{}", 1500}},
        {"garbage", {200, "<html>gateway</html>", 0}},
        {"error", {503, "busy", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _store->DeleteAll();
        engine::PrefsStore::Current().SetInt("UserManagerGuestScore", 3000);
        std::optional<LocalHttpServer> server;
        OnlineSettings online;
        online.AppId = SocialFixture::APP_ID;
        // The database is the real one and is running, so any error counted below comes from the
        // social service.
        online.DatabaseUrl = db->Url();
        if (c.reply.status == 0) {
            online.SocialUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort());
        } else {
            server.emplace();
            // The handler refers to the table entry, which outlives the server of this round. One
            // reply serves all paths, so the login fails at its first request.
            server->SetHandler([&](const LocalHttpServer::Received&) { return c.reply; });
            online.SocialUrl = server->Url("");
        }
        // Only the slow service gets a short time-out: a busy machine's fast answer is no time-out.
        Start(online, kAnswerLimit, c.reply.delayMs > 0 ? kSlowServiceLimit : kAnswerLimit);
        // The capture starts after Start, so lines logged during start-up don't enter the counts.
        LogCapture log;
        User().Login("first_open");
        ASSERT_TRUE(RunUntil([] { return !UserSDK::Instance().CurrentDeviceLogin().Running(); }));
        User().AddScore(5);
        Settle();
        EXPECT_EQ(UserSDK::Instance().CurrentDeviceLogin().Step, EDeviceLoginStep::Failed);
        EXPECT_FALSE(User().IsLogin);
        // Points won after the failed login still count for the guest: 3000 + 5.
        EXPECT_EQ(User().GuestScore.GetValue(), 3005);
        // The two counts work together: exactly one error in total, and the login failure is
        // logged exactly once, so no second complaint hides behind it.
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_EQ(log.Count("Social service: login failed"), 1);
    }
}

TEST_F(AccountTest, DatabaseDownSlowOrGarbageKeepsTheGuestScoreWithOneLogLine) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;  // status 0: nobody listens
        int cloudScore;                // what the login then counts as the cloud score
    };
    const Case cases[] = {
        {"down", {0, "", 0}, 3000},
        {"slow", {200, "1", 1500}, 3000},
        {"garbage", {200, "<html>not json</html>", 0}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _store->DeleteAll();
        fs::remove(tokenFile);
        engine::PrefsStore::Current().SetInt("UserManagerGuestScore", 3000);
        SocialFixture social;
        std::optional<LocalHttpServer> database;
        // A port that refuses connections stands for the database that is down. The other cases
        // replace this address with that of their own server.
        std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort());
        if (c.reply.status != 0) {
            database.emplace();
            database->SetHandler([&](const LocalHttpServer::Received&) { return c.reply; });
            url = database->Url("");
        }
        Start(social.Online(url), c.reply.delayMs > 0 ? kSlowServiceLimit : kAnswerLimit);
        LogCapture log;
        LoginAndRead();
        // Five gains instead of one, because each may try to write. The score must reach 3050
        // while the outage is still logged a single time and not once per attempt.
        for (int i = 0; i < 5; ++i) User().AddScore(10);
        Settle();
        EXPECT_TRUE(User().IsLogin);
        EXPECT_EQ(User().UserInfo.Score, c.cloudScore + 50);
        EXPECT_EQ(User().GuestScore.GetValue(), 3000) << "the guest score is kept";
        // The garbage case does get an answer with status 200, so it isn't counted as unreachable
        // and no error is expected for it.
        const bool fails = c.reply.status == 0 || c.reply.delayMs > 0;
        EXPECT_EQ(log.CountErrors(), fails ? 1 : 0);
        if (fails) {
            EXPECT_EQ(log.Count("Cloud scores: the database cannot be reached"), 1);
        }
        EXPECT_EQ(log.Count(SocialFixture::TOKEN), 0);
    }
}

TEST_F(AccountTest, ScoresKeptDuringAnOutageReachTheDatabaseWhenItIsBack) {
    // The state the server's handler reads comes first, so the server (and its threads) go before it.
    bool down = true;
    std::map<std::string, std::string> stored;
    std::mutex lock;
    SocialFixture social;
    LocalHttpServer database;
    // Runs on the server's threads while the test body changes down and reads stored, so both are
    // touched under the lock.
    database.SetHandler([&](const LocalHttpServer::Received& r) -> std::optional<LocalHttpServer::Reply> {
        std::lock_guard guard(lock);
        if (down) return LocalHttpServer::Reply{503, "down", 0};
        // The query is cut off so that the map is keyed by the bare path. Without a question mark,
        // find gives npos and substr keeps the whole path.
        const std::string path = r.path.substr(0, r.path.find('?'));
        if (r.method == "PUT") stored[path] = r.body;
        // Each read finds an empty database, so the cloud score starts at 0 and the 7 points added
        // later are the whole score. A write is echoed back.
        return LocalHttpServer::Reply{200, r.method == "GET" ? "null" : r.body, 0};
    });
    Start(social.Online(database.Url("")));
    LoginAndRead();
    User().AddScore(7);
    Settle();
    {
        // The block releases the lock before Settle. The handler needs the same lock, and holding
        // it would keep the retried write from being answered.
        std::lock_guard guard(lock);
        down = false;
    }
    clock += FirebaseDB::RETRY_SECONDS;
    // Moves the engine's time one second beyond the retry wait, so the retry is due at once and
    // the test doesn't have to sit through it.
    engine::Time::SetTime(engine::Time::time() + FirebaseDB::RETRY_SECONDS + 1);
    Settle();
    // Declared after the server, so it is released before the server is destroyed and no handler
    // thread stays blocked on it.
    std::lock_guard guard(lock);
    // If the write never came, operator[] yields an empty string and the comparison fails with a
    // readable message.
    EXPECT_EQ(stored["/player_rank/10001/Score.json"], "7");
}

TEST(OnlineSettings, OnlyWebAddressesAreTaken) {
    LogCapture log;
    const auto s = OnlineSettings::Parse(
        R"({"database_url": "https://db.example/", "social_url": "file:///etc/passwd", "app_id": 5})",
        "online.json");
    // The trailing slash is removed, so a path such as /player_rank can be appended without
    // doubling it.
    EXPECT_EQ(s.DatabaseUrl, "https://db.example");
    // A bad value empties its own field and is logged. The other settings are still taken, as the
    // database address shows.
    EXPECT_EQ(s.SocialUrl, "");
    EXPECT_EQ(s.AppId, "");
    EXPECT_TRUE(s.HasDatabase());
    EXPECT_FALSE(s.HasSocial());
    EXPECT_EQ(log.Count("online.json: social_url is not an http or https address"), 1);
    EXPECT_EQ(log.Count("online.json: app_id is not a text"), 1);
    // Text that isn't complete JSON gives settings without a database instead of an exception.
    EXPECT_FALSE(OnlineSettings::Parse("[1,2", "online.json").HasDatabase());
}

}  // namespace
