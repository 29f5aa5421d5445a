// The network check against probe addresses on 127.0.0.1: the outcome of a pass for each way the probes can
// end, the fastest probe being reused, a new pass after a failed one, the forced states, the offline
// settings from the config folder and the environment, and a check destroyed while probing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Http.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "meta/NetworkCheck.h"
#include "support/HttpTestUtil.h"
#include "support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

// A probe's time-out: long where an answer has to arrive (a loaded machine may take a while; the answer ends
// the wait at once), short where the case is a probe that times out (its late answer hangs ten times longer).
constexpr float kAnswerLimit = 30.0f, kTimesOut = 0.3f;

class NetworkCheckTest : public ::testing::Test {
  protected:
    LocalHttpServer server;
    bool deviceUp = true;

    void SetUp() override {
        KeepLoopbackOffProxies();
        ::unsetenv("TENFOLD_OFFLINE");
        Check().SetReachability([this] { return deviceUp; });
        UseProbes(server.Url("/p0"), server.Url("/p1"));
    }
    void TearDown() override {
        // The check's requests are in flight: it goes before the HTTP workers stop.
        CheckNetwork::DestroyInstance();
        engine::Http::Shutdown();
        ::unsetenv("TENFOLD_OFFLINE");
    }

    static CheckNetwork& Check() { return CheckNetwork::Instance(); }

    void UseProbes(const std::string& a, const std::string& b, float timeout = kAnswerLimit) {
        NetworkSettings s;
        s.ProbeUrls = {a, b};
        s.ProbeTimeout = timeout;
        Check().SetSettings(s);
    }
    std::string Refused() const {
        return "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/";
    }
    // Frames (answers polled, then the scheduler) until the pass is decided.
    bool RunPass() {
        return PumpUntil([] { return Check().IsPassComplete(); }, 10.0,
                         [] { Scheduler::Instance().Update(); });
    }
};

TEST_F(NetworkCheckTest, DeviceWithoutNetworkIsOfflineAtOnceWithoutProbing) {
    deviceUp = false;
    Check().Initialize();
    EXPECT_TRUE(Check().IsPassComplete());
    EXPECT_FALSE(Check().IsNetworkConnected());
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
    EXPECT_TRUE(server.Requests().empty());
}

struct PassCase {
    const char* name;
    LocalHttpServer::Reply first;  // status 0: the address refuses connections
    LocalHttpServer::Reply second;
    bool connected;
    int fastest;
    float timeout = kAnswerLimit;
};

TEST_F(NetworkCheckTest, PassOutcomeForEachWayTheProbesEnd) {
    const PassCase cases[] = {
        {"first answers 200", {200, "ok", 0}, {200, "ok", 1500}, true, 0},
        {"error status still counts as reachable", {500, "down", 0}, {200, "ok", 1500}, true, 0},
        {"first refused, second answers", {0, "", 0}, {200, "ok", 0}, true, 1},
        {"first hangs, second answers after a while", {200, "late", 60000}, {404, "", 100}, true, 1},
        {"both refused", {0, "", 0}, {0, "", 0}, false, -1},
        {"both time out", {200, "late", 3000}, {200, "late", 3000}, false, -1, kTimesOut},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckNetwork::DestroyInstance();
        Check().SetReachability([this] { return deviceUp; });
        server.SetReply("/p0", c.first);
        server.SetReply("/p1", c.second);
        UseProbes(c.first.status ? server.Url("/p0") : Refused(),
                  c.second.status ? server.Url("/p1") : Refused(), c.timeout);

        Check().Initialize();
        EXPECT_FALSE(Check().IsNetworkConnected());  // false while the pass runs
        ASSERT_TRUE(RunPass());
        EXPECT_EQ(Check().IsNetworkConnected(), c.connected);
        EXPECT_EQ(Check().FastestProbe(), c.fastest);
        EXPECT_EQ(CheckNetwork::IsConnected(), c.connected);
        EXPECT_EQ(engine::Http::PendingCount(), 0u);  // the losing probe was stopped
    }
}

TEST_F(NetworkCheckTest, LaterPassesUseOnlyTheProbeThatAnsweredFirst) {
    // The order is made by the server, not by the machine's speed: the second probe answers once the first
    // one's request has arrived (so that request is counted), and the first never answers in the pass.
    UseProbes(server.Url("/p0"), server.Url("/p1"));
    server.SetReply("/p0", {200, "slow", 60000});
    server.SetHandler([this](const LocalHttpServer::Received& r) -> std::optional<LocalHttpServer::Reply> {
        if (r.path != "/p1") return std::nullopt;
        for (int i = 0; i < 1000 && server.CountRequests("/p0") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return LocalHttpServer::Reply{200, "fast", 0};
    });
    Check().Initialize();
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(Check().IsNetworkConnected());
    ASSERT_EQ(Check().FastestProbe(), 1);

    Check().CheckNetworkState();
    EXPECT_FALSE(Check().IsNetworkConnected());
    EXPECT_EQ(engine::Http::PendingCount(), 1u);
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(Check().IsNetworkConnected());
    EXPECT_EQ(server.CountRequests("/p0"), 1);
    EXPECT_EQ(server.CountRequests("/p1"), 2);
}

TEST_F(NetworkCheckTest, FailedPassProbesAgainOnTheNextCheck) {
    UseProbes(server.Url("/p0"), server.Url("/p1"), kTimesOut);
    server.SetReply("/p0", {200, "late", 3000});
    server.SetReply("/p1", {200, "late", 3000});
    Check().Initialize();
    ASSERT_TRUE(RunPass());
    EXPECT_FALSE(Check().IsNetworkConnected());

    UseProbes(server.Url("/p0"), server.Url("/p1"));  // the next pass waits for its answer
    server.SetReply("/p0", {200, "ok", 0});
    Check().CheckNetworkState();  // the app is back from the background
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(Check().IsNetworkConnected());
    EXPECT_EQ(Check().FastestProbe(), 0);
}

TEST_F(NetworkCheckTest, NewPassDropsTheAnswersOfTheRunningOne) {
    server.SetReply("/p0", {200, "ok", 0});
    server.SetReply("/p1", {200, "ok", 0});
    Check().Initialize();
    Check().CheckNetworkState();
    EXPECT_EQ(engine::Http::PendingCount(), 2u);
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(Check().IsNetworkConnected());
}

TEST_F(NetworkCheckTest, ForcedStatesOverrideProbesAndDevice) {
    server.SetReply("/p0", {200, "ok", 0});
    server.SetReply("/p1", {200, "ok", 0});

    deviceUp = false;
    NetworkCheck::ForceState(ENetworkForce::Online);
    Check().Initialize();
    EXPECT_TRUE(NetworkCheck::IsConnected());
    EXPECT_EQ(engine::Http::PendingCount(), 0u);

    deviceUp = true;
    NetworkCheck::ForceState(ENetworkForce::None);  // back to probing: a pass starts
    EXPECT_FALSE(NetworkCheck::IsConnected());
    EXPECT_EQ(engine::Http::PendingCount(), 2u);

    NetworkCheck::ForceState(ENetworkForce::Offline);  // stops the running pass
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
    Check().CheckNetworkState();  // forced: no pass starts
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
    for (int i = 0; i < 30; ++i) {
        engine::Http::Poll();
        Scheduler::Instance().Update();
    }
    EXPECT_FALSE(NetworkCheck::IsConnected());
    EXPECT_EQ(NetworkCheck::ForcedState(), ENetworkForce::Offline);

    NetworkCheck::ForceState(ENetworkForce::None);
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(NetworkCheck::IsConnected());
}

TEST_F(NetworkCheckTest, OfflineSettingNeverProbes) {
    NetworkSettings s = Check().Settings();
    s.Offline = true;
    Check().SetSettings(s);
    Check().Initialize();
    EXPECT_FALSE(Check().IsNetworkConnected());
    EXPECT_TRUE(Check().IsPassComplete());
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
}

TEST_F(NetworkCheckTest, EnvironmentSwitchesOfflinePlayWhenNoSettingsAreGiven) {
    CheckNetwork::DestroyInstance();
    ::setenv("TENFOLD_OFFLINE", "1", 1);
    Check().SetReachability([] { return true; });
    Check().Initialize();
    EXPECT_TRUE(Check().Settings().Offline);
    EXPECT_FALSE(Check().IsNetworkConnected());
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
}

TEST_F(NetworkCheckTest, DestroyedWhileProbingLeavesNothingBehind) {
    server.SetReply("/p0", {200, "ok", 0});
    server.SetReply("/p1", {200, "ok", 0});
    Check().Initialize();
    ASSERT_EQ(engine::Http::PendingCount(), 2u);
    CheckNetwork::DestroyInstance();
    EXPECT_EQ(engine::Http::PendingCount(), 0u);
    for (int i = 0; i < 30; ++i) {  // late answers and the scheduler must not reach the old check
        engine::Http::Poll();
        Scheduler::Instance().Update();
    }
    EXPECT_FALSE(CheckNetwork::IsConnected());
}

class NetworkSettingsTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        ::unsetenv("TENFOLD_OFFLINE");
        dir = fs::temp_directory_path() / ("tenfold-net-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        ::unsetenv("TENFOLD_OFFLINE");
        fs::remove_all(dir);
    }
    void Write(const std::string& text) { std::ofstream(dir / NetworkSettings::FILE_NAME) << text; }
};

TEST_F(NetworkSettingsTest, DefaultsWithoutFileOrEnvironment) {
    NetworkSettings s = NetworkSettings::Load(dir.string());
    EXPECT_FALSE(s.Offline);
    EXPECT_EQ(s.ProbeUrls[0], NetworkSettings::DEFAULT_PROBE_0);
    EXPECT_EQ(s.ProbeUrls[1], NetworkSettings::DEFAULT_PROBE_1);
    EXPECT_FLOAT_EQ(s.ProbeTimeout, 2.0f);
}

TEST_F(NetworkSettingsTest, FileSetsEveryField) {
    Write(R"({"offline": true, "probe_urls": ["http://127.0.0.1:1/a", "http://127.0.0.1:1/b"],
             "probe_timeout": 0.5})");
    LogCapture log;
    NetworkSettings s = NetworkSettings::Load(dir.string());
    EXPECT_TRUE(s.Offline);
    EXPECT_EQ(s.ProbeUrls[0], "http://127.0.0.1:1/a");
    EXPECT_EQ(s.ProbeUrls[1], "http://127.0.0.1:1/b");
    EXPECT_FLOAT_EQ(s.ProbeTimeout, 0.5f);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(NetworkSettingsTest, EnvironmentOverridesTheFile) {
    Write(R"({"offline": true})");
    const struct {
        const char* value;
        bool offline;
    } cases[] = {{"0", false}, {"1", true}, {"false", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ::setenv("TENFOLD_OFFLINE", c.value, 1);
        EXPECT_EQ(NetworkSettings::Load(dir.string()).Offline, c.offline);
    }
    ::setenv("TENFOLD_OFFLINE", "1", 1);
    EXPECT_TRUE(NetworkSettings::FromEnvironment().Offline);
}

TEST_F(NetworkSettingsTest, BrokenFileOrFieldsAreLoggedAndLeaveDefaults) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"offline": "yes"})", "\"offline\""},
        {R"({"probe_urls": ["http://127.0.0.1:1/a"]})", "\"probe_urls\""},
        {R"({"probe_urls": ["http://127.0.0.1:1/a", 7]})", "\"probe_urls\""},
        {R"({"probe_timeout": -1})", "\"probe_timeout\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        LogCapture log;
        NetworkSettings s = NetworkSettings::Load(dir.string());
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_EQ(log.Count(NetworkSettings::FILE_NAME), 1);
        EXPECT_FALSE(s.Offline);
        EXPECT_EQ(s.ProbeUrls[0], NetworkSettings::DEFAULT_PROBE_0);
        EXPECT_FLOAT_EQ(s.ProbeTimeout, 2.0f);
    }
}

}  // namespace
