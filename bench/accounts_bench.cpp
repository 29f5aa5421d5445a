// What a logged-in player's score gain costs the main thread: the gain added to the cloud entry, the
// leaderboard's tier check and the score write handed to the HTTP worker (or folded into the write already
// waiting). The database address is a loopback port nobody listens on, so the network is not measured.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/platform/Http.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "meta/FirebaseDB.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"

namespace {

int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void BM_LoggedInScoreGainOnTheMainThread(benchmark::State& state) {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    ConfigManger::Instance().Initialize();
    const std::string address = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    OnlineSettings online;
    online.DatabaseUrl = address;
    online.SocialUrl = address;
    online.AppId = "bench";
    UserSDK::Instance().Configure(online, "");
    FirebaseDB::Instance().Configure(address, "token");
    FirebaseDB::Instance().InitDatabase();
    UserManager& user = UserManager::Instance();
    user.Initialize();
    LeaderBoardManager::Instance().Initialize();
    // The state after the cloud score has been read.
    user.IsLogin = user.IsGetUser = user.IsGetScore = true;
    user.UserInfo.ID = "10001";
    user.UserInfo.Name = "Bench";
    user.UserInfo.Score = 1000;
    int frame = 0;
    for (auto _ : state) {
        user.AddScore(2);
        // The frame loop's poll now and then, as answers come in while the player plays.
        if (++frame % 60 == 0) engine::Http::Poll();
    }
    state.SetItemsProcessed(state.iterations());
    engine::Http::Shutdown();
    LeaderBoardManager::DestroyInstance();
    UserManager::DestroyInstance();
    UserSDK::DestroyInstance();
    FirebaseDB::DestroyInstance();
}
BENCHMARK(BM_LoggedInScoreGainOnTheMainThread)->Repetitions(3)->ReportAggregatesOnly(true);

// A gain whose write goes out at once (no write waiting before it): the request built and handed over.
void BM_LoggedInScoreWriteSentOnTheMainThread(benchmark::State& state) {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    ConfigManger::Instance().Initialize();
    const std::string address = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    OnlineSettings online;
    online.DatabaseUrl = address;
    online.SocialUrl = address;
    online.AppId = "bench";
    UserSDK::Instance().Configure(online, "");
    UserManager& user = UserManager::Instance();
    user.Initialize();
    LeaderBoardManager::Instance().Initialize();
    user.IsLogin = user.IsGetUser = user.IsGetScore = true;
    user.UserInfo.ID = "10001";
    user.UserInfo.Score = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        FirebaseDB::DestroyInstance();  // a database with nothing on the wire
        FirebaseDB::Instance().Configure(address, "token");
        FirebaseDB::Instance().InitDatabase();
        state.ResumeTiming();
        user.AddScore(2);
    }
    state.SetItemsProcessed(state.iterations());
    engine::Http::Shutdown();
    LeaderBoardManager::DestroyInstance();
    UserManager::DestroyInstance();
    UserSDK::DestroyInstance();
    FirebaseDB::DestroyInstance();
}
BENCHMARK(BM_LoggedInScoreWriteSentOnTheMainThread)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same gain for a guest (the preference store's write instead of the cloud's), to compare with.
void BM_GuestScoreGain(benchmark::State& state) {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    ConfigManger::Instance().Initialize();
    UserManager& user = UserManager::Instance();
    user.Initialize();
    LeaderBoardManager::Instance().Initialize();
    for (auto _ : state) user.AddScore(2);
    state.SetItemsProcessed(state.iterations());
    LeaderBoardManager::DestroyInstance();
    UserManager::DestroyInstance();
    UserSDK::DestroyInstance();
}
BENCHMARK(BM_GuestScoreGain)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
