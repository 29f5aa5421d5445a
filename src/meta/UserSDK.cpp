// The social service over HTTP: the device login, the two graph queries, the friends' cloud scores and the
// token file.
#include "meta/UserSDK.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/ScreenCalls.h"
#include "meta/FirebaseDB.h"

namespace {

// Logs the player in through a code confirmed elsewhere, then fetches the player's entry, the
// cloud score and the friends. StartDeviceLogin asks for a code, DeviceUpdate counts it down and
// polls, and OnDeviceStatus stores the granted token and starts FetchSelfData. Later starts read
// the token from a file and go straight to that fetch. The step in _device and the two request
// states decide whether an arriving answer still counts, so they are set before a request is sent
// and reset on logout. Results reach the game through the stored handlers, which a new Login
// replaces.
constexpr const char* kDeviceLoginPath = "/device/login";
constexpr const char* kDeviceStatusPath = "/device/login_status";
// A shorter interval named by the service is raised to this: 0.2 becomes 1 second.
constexpr double kMinPollInterval = 1.0;
constexpr double kSlowDownStep = 5.0;

std::string FormEncode(const std::string& text) {
    std::string out;
    // The byte must be unsigned: 0xC3 prints as %C3, while a negative char would widen to more hex
    // digits than the buffer holds.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing null.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// "me?fields=a,b{c}" with the field list encoded, so the address is valid whatever the list holds.
std::string QueryPath(const char* query) {
    const std::string q = query;
    const size_t eq = q.find('=');
    if (eq == std::string::npos) return q;
    // Only what follows the first equals sign is encoded: "me?fields=a,b{c}" becomes
    // "me?fields=a%2Cb%7Bc%7D".
    return q.substr(0, eq + 1) + FormEncode(q.substr(eq + 1));
}

std::string Failure(const engine::HttpResponse& response) {
    if (!response.Reached()) return response.timedOut ? "timed out" : "no answer";
    return "status " + std::to_string(response.status);
}

// The service's error name: {"error": "name"} or {"error": {"message": "name", "code": n}}.
std::string ErrorName(const nlohmann::json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("error");
    if (it == answer.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object()) {
        auto m = it->find("message");
        if (m != it->end() && m->is_string()) return m->get<std::string>();
    }
    return {};
}

// The status alone is enough, even when the body cannot be parsed. Otherwise the error must be an
// object with an integer code; an error given as plain text does not count as a refused token.
bool RefusesToken(const engine::HttpResponse& response, const nlohmann::json& answer) {
    if (response.status == 401) return true;
    if (answer.is_object()) {
        auto it = answer.find("error");
        if (it != answer.end() && it->is_object()) {
            auto code = it->find("code");
            if (code != it->end() && code->is_number_integer() && code->get<int>() == 190) return true;
        }
    }
    return false;
}

// A failed parse, an absent key and a value of another type all give the empty text, so callers
// can pass any parse result and test only for empty.
std::string Text(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

UserSDK::UserSDK() {
    Now = [] {
        using namespace std::chrono;
        // The steady clock does not follow changes of the system time, so setting the clock
        // neither shortens nor stretches a running login code.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

UserSDK::~UserSDK() {
    *_alive = false;
    if (_updating) Scheduler::Instance().RemoveUpdator(OnScheduler(this, "UserSDK.device", [] {}));
}

void UserSDK::Configure(const OnlineSettings& settings, std::string tokenFile) {
    _settings = settings;
    _tokenFile = std::move(tokenFile);
}

void UserSDK::SetResultHandlers(LoginCallback onLogin, UserCallback onGetUserInfo,
                                UserCallback onUserGetScore) {
    _onLogin = std::move(onLogin);
    _onGetUserInfo = std::move(onGetUserInfo);
    _onUserGetScore = std::move(onUserGetScore);
}

// UserManager sets its handlers before calling this, because a kept login starts a fetch here
// whose results go to them. The states and caches are reset first; otherwise FetchSelfData would
// refuse to run a second time.
void UserSDK::Initialize() {
    UserLoginState = ERequestUserState::None;
    GetFriendState = ERequestUserState::None;
    _friends.clear();
    _friendScores.clear();
    _initialized = _settings.HasSocial();
    if (!_initialized) return;
    // Init complete: a login kept from an earlier run fetches the player's data without asking.
    if (!_tokenFile.empty()) SetToken(ReadTokenFile(_tokenFile));
    if (IsLoggedIn()) FetchSelfData();
}

// ---------------------------------------------------------------- login and the player's data

void UserSDK::Login(LoginCallback onLogin, UserCallback onGetUserInfo, UserCallback onUserGetScore) {
    // Without a configured service the request ends here and none of the callbacks runs.
    if (!_initialized) return;
    // The handlers are replaced even while a fetch is under way, so its remaining answers go to
    // the newest caller.
    _onLogin = std::move(onLogin);
    _onGetUserInfo = std::move(onGetUserInfo);
    _onUserGetScore = std::move(onUserGetScore);
    if (!IsLoggedIn()) {
        StartDeviceLogin();
        return;
    }
    // With a token already held, the caller is given what has arrived so far. While the player
    // query runs nothing more is needed, since its answer will find the new handlers; while the
    // score is awaited the entry is handed over now and the score follows.
    if (_onLogin) _onLogin(true);
    if (UserLoginState == ERequestUserState::GetingScore) {
        if (_onGetUserInfo) _onGetUserInfo(SelfUser);
    } else if (UserLoginState == ERequestUserState::Complete) {
        if (_onUserGetScore) _onUserGetScore(SelfUser);
    } else if (UserLoginState == ERequestUserState::None) {
        // An earlier fetch failed (the service was down): try again now the player asks.
        FetchSelfData();
    }
}

void UserSDK::NativeLogin(LoginCallback onLogin) {
    if (onLogin) onLogin(true);
}

void UserSDK::Logout() {
    // The device login ends first, so its updator is removed and its listeners hear the
    // cancellation.
    if (_device.Running()) EndDeviceLogin(EDeviceLoginStep::Cancelled);
    ForgetToken();
    // The answer handlers compare these states before doing anything, so a reply that arrives
    // after the logout finds None and is dropped.
    UserLoginState = ERequestUserState::None;
    GetFriendState = ERequestUserState::None;
    _friends.clear();
    _friendScores.clear();
    // A caller still waiting for friends gets no further answer.
    _onFriends = nullptr;
}

void UserSDK::FetchSelfData() {
    // Only the None state starts a fetch, so two calls cannot run side by side and a completed one
    // is not repeated. Failures put the state back to None, which is what lets a later Login try
    // again.
    if (!IsLoggedIn() || UserLoginState != ERequestUserState::None) return;
    UserLoginState = ERequestUserState::GetingInfo;
    // The reply may come after this object is gone. The weak pointer can then no longer be locked,
    // and the check happens before any member is touched. The other requests use the same guard.
    std::weak_ptr<bool> alive = _alive;
    engine::Http::Send(GraphRequest(USER_QUERY), [this, alive](const engine::HttpResponse& r) {
        if (alive.lock()) OnUserQuery(r);
    });
}

void UserSDK::OnUserQuery(const engine::HttpResponse& r) {
    if (UserLoginState != ERequestUserState::GetingInfo) return;  // logged out meanwhile
    const auto answer = nlohmann::json::parse(r.body, nullptr, false);
    // This is tested before the general failure because the outcome differs: a refused token is
    // forgotten along with its file, while an outage keeps it for the next attempt.
    if (r.Reached() && RefusesToken(r, answer)) {
        MDebug::LogError("Social login: the saved login is no longer accepted; playing as a guest");
        UserLoginState = ERequestUserState::None;
        ForgetToken();
        return;
    }
    std::optional<::UserInfo> user;
    if (r.Reached() && r.status == 200 && !answer.is_discarded()) user = ParseUser(answer);
    if (!user) {
        ReportFailure("player query", r);
        UserLoginState = ERequestUserState::None;
        return;
    }
    // A good answer arms the failure log again, so the next outage is reported once more.
    _serviceDownLogged = false;
    SelfUser = *user;
    // The state moves on before the handler runs, so a Login made from inside it sees the right
    // stage and a Logout is noticed by the check that follows. It must also precede RequestScore,
    // which can answer at once and is heard only in this state.
    UserLoginState = ERequestUserState::GetingScore;
    if (_onGetUserInfo) _onGetUserInfo(SelfUser);
    if (UserLoginState != ERequestUserState::GetingScore) return;  // a handler logged out
    std::weak_ptr<bool> alive = _alive;
    RequestScore(SelfUser.ID, [this, alive](const std::string& id, int score) {
        if (alive.lock()) OnGetSelfScore(id, score);
    });
}

void UserSDK::OnGetSelfScore(const std::string& id, int score) {
    if (UserLoginState != ERequestUserState::GetingScore) return;
    if (id != SelfUser.ID) {
        MDebug::Log("OnGetSelfScore Error : id =" + id);
        return;
    }
    SelfUser.Score = score;
    // The whole record goes out before the handler, because UserManager may raise the score there.
    // With 300 in the cloud and 500 made as a guest, the record with 300 is sent first and the
    // update to 500 second; in the other order the record would still carry 300 after the raise.
    UpdateEntireUser(SelfUser);
    UserLoginState = ERequestUserState::Complete;
    if (_onUserGetScore) _onUserGetScore(SelfUser);
}

void UserSDK::RequestScore(const std::string& id, std::function<void(const std::string&, int)> callback) {
    // Without a database every cloud score reads as 0 at once, so lists still complete.
    if (!_settings.HasDatabase()) {
        callback(id, 0);
        return;
    }
    FirebaseDB::Instance().RequestUserScore(id, std::move(callback));
}

void UserSDK::UpdateScore(const std::string& id, int score) {
    // The score is dropped when the service or the database is not ready; nothing is kept here to
    // send later.
    if (!_initialized || !FirebaseDB::Instance().IsInitialized) return;
    FirebaseDB::Instance().UpdateScore(id, score);
}

void UserSDK::UpdateEntireUser(const ::UserInfo& user) {
    if (!_initialized || !FirebaseDB::Instance().IsInitialized) return;
    FirebaseDB::Instance().UpdateEntireUser(user);
}

// ---------------------------------------------------------------- friends

void UserSDK::GetFriendInGame(FriendCallback callback) {
    if (!_initialized) return;
    // One callback is kept, so a second request takes over the answers of the first. It can run
    // many times for one request: with a growing list while friends are read, then with the scores
    // filled in. An empty optional means there is no list to show.
    _onFriends = std::move(callback);
    if (!IsLoggedIn()) {
        if (_onFriends) _onFriends(std::nullopt);
        return;
    }
    if (GetFriendState == ERequestUserState::None) {
        GetFriendState = ERequestUserState::GetingInfo;
        std::weak_ptr<bool> alive = _alive;
        engine::Http::Send(GraphRequest(FRIENDS_QUERY), [this, alive](const engine::HttpResponse& r) {
            if (alive.lock()) OnFriendsQuery(r);
        });
    } else if (GetFriendState == ERequestUserState::Complete) {
        // A completed list is answered from memory, without a new query, until a logout or
        // Initialize resets the state.
        if (_onFriends) _onFriends(_friends);
    }
    // Otherwise a query is under way: its answers go to the callback just stored.
}

void UserSDK::OnFriendsQuery(const engine::HttpResponse& r) {
    if (GetFriendState != ERequestUserState::GetingInfo) return;
    const auto answer = nlohmann::json::parse(r.body, nullptr, false);
    const bool usable = r.Reached() && r.status == 200 && answer.is_object();
    if (!usable) {
        // Unlike the player query, a refusal here is only logged and leaves the token in place.
        if (r.Reached() && RefusesToken(r, answer))
            MDebug::LogError("Social login: the friend list was refused for this login");
        else
            ReportFailure("friend query", r);
        // A later request asks again.
        GetFriendState = ERequestUserState::None;
        if (_onFriends) _onFriends(std::nullopt);
        return;
    }
    _serviceDownLogged = false;
    GetFriendState = ERequestUserState::GetingScore;
    // Stays 0 when the answer has no usable summary, which is then treated like having no friends.
    long long total = 0;
    if (auto s = answer.find("summary"); s != answer.end() && s->is_object()) {
        auto t = s->find("total_count");
        if (t != s->end() && t->is_number_integer()) total = t->get<long long>();
    }
    // The paging cursors are read for completeness; one page is all the game shows.
    if (auto p = answer.find("paging"); p != answer.end() && p->is_object()) {
        if (auto c = p->find("cursors"); c != p->end() && c->is_object()) {
            (void)Text(*c, "before");
            (void)Text(*c, "after");
        }
    }
    std::vector<::UserInfo> parsed;
    if (auto d = answer.find("data"); d != answer.end() && d->is_array())
        for (const auto& record : *d)
            if (auto user = ParseUser(record)) parsed.push_back(*user);
    // Both are needed: a total above 0 and at least one record with an id. The state becomes
    // Complete, so later requests get the stored empty list instead of asking again.
    if (total <= 0 || parsed.empty()) {
        GetFriendState = ERequestUserState::Complete;
        _friends.clear();
        if (_onFriends) _onFriends(std::nullopt);
        return;
    }
    _friends.clear();
    _friendScores.clear();
    std::vector<::UserInfo> soFar;
    std::weak_ptr<bool> alive = _alive;
    for (const ::UserInfo& user : parsed) {
        _friends.push_back(user);
        soFar.push_back(user);
        // The list is shown as it grows: with three friends the calls here carry 1, 2 and 3
        // entries, whose scores still read 0.
        if (_onFriends) _onFriends(soFar);
        RequestScore(user.ID, [this, alive](const std::string& id, int score) {
            if (alive.lock()) OnFriendScore(id, score);
        });
    }
}

void UserSDK::OnFriendScore(const std::string& id, int score) {
    // Scores that arrive after a logout or after the list was completed are ignored.
    if (GetFriendState != ERequestUserState::GetingScore) return;
    _friendScores.emplace(id, score);  // the first answer per id counts
    if (_friendScores.size() != _friends.size()) return;
    for (::UserInfo& f : _friends) {
        auto it = _friendScores.find(f.ID);
        f.Score = it != _friendScores.end() ? it->second : 0;
    }
    GetFriendState = ERequestUserState::Complete;
    if (_onFriends) _onFriends(_friends);
}

std::optional<::UserInfo> UserSDK::ParseUser(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    ::UserInfo user;
    user.ID = Text(record, "id");
    // The id is what scores are requested and matched by, so a record without one is unusable. The
    // other fields may be missing and stay empty.
    if (user.ID.empty()) return std::nullopt;
    user.Name = Text(record, "name");
    if (auto loc = record.find("location"); loc != record.end() && loc->is_object())
        if (auto inner = loc->find("location"); inner != loc->end() && inner->is_object())
            user.Country = Text(*inner, "country_code");
    if (auto pic = record.find("picture"); pic != record.end() && pic->is_object())
        if (auto data = pic->find("data"); data != pic->end() && data->is_object())
            user.PicUrl = Text(*data, "url");
    return user;
}

// ---------------------------------------------------------------- the device login

engine::HttpRequest UserSDK::GraphRequest(const char* query) const {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = _settings.SocialUrl + "/" + QueryPath(query);
    request.headers.emplace_back("Authorization", "Bearer " + _accessToken);
    request.timeoutSeconds = TimeoutSeconds;
    return request;
}

engine::HttpRequest UserSDK::DeviceRequest(const std::string& path, const std::string& form) const {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = _settings.SocialUrl + path;
    // No player token exists yet, so the app id takes its place. The form must arrive with its
    // values already encoded; encoding it here would also escape its equals sign.
    request.body = "access_token=" + FormEncode(_settings.AppId) + "&" + form;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.timeoutSeconds = TimeoutSeconds;
    return request;
}

// Logs the first failure and stays quiet until a good answer clears the flag, since a waiting
// login would otherwise add a line at each poll. A status of 200 can still end here when the body
// was unusable, which is why the reason is worded differently. The result tells whether a line was
// written.
bool UserSDK::ReportFailure(const char* what, const engine::HttpResponse& r) {
    if (_serviceDownLogged) return false;
    _serviceDownLogged = true;
    const std::string why = r.Reached() && r.status == 200 ? "an unreadable answer" : Failure(r);
    MDebug::LogError(std::string("Social service: ") + what + " failed (" + why + "); playing on as a guest");
    return true;
}

void UserSDK::StartDeviceLogin() {
    if (_device.Running()) return;  // the code already on screen stays
    _device = DeviceLogin{};
    // Set before the request goes out, because OnDeviceCode accepts an answer only in this step.
    _device.Step = EDeviceLoginStep::Requesting;
    _deviceCode.clear();
    OnDeviceLoginChange.Invoke();
    std::weak_ptr<bool> alive = _alive;
    engine::Http::Send(DeviceRequest(kDeviceLoginPath, "scope=" + FormEncode(READ_PERMISSIONS)),
                       [this, alive](const engine::HttpResponse& r) {
                           if (alive.lock()) OnDeviceCode(r);
                       });
}

void UserSDK::OnDeviceCode(const engine::HttpResponse& r) {
    if (_device.Step != EDeviceLoginStep::Requesting) return;  // cancelled meanwhile
    const auto answer = nlohmann::json::parse(r.body, nullptr, false);
    const std::string code = Text(answer, "code");
    const std::string userCode = Text(answer, "user_code");
    const std::string url = Text(answer, "verification_uri");
    // A missing interval falls back to 5 seconds. A missing lifetime stays 0 and fails the check
    // below, since a code without an expiry could be polled for ever.
    double expiresIn = 0, interval = 5;
    if (answer.is_object()) {
        if (auto e = answer.find("expires_in"); e != answer.end() && e->is_number())
            expiresIn = e->get<double>();
        if (auto i = answer.find("interval"); i != answer.end() && i->is_number())
            interval = i->get<double>();
    }
    if (!r.Reached() || r.status != 200 || code.empty() || userCode.empty() || url.empty() ||
        !(expiresIn > 0)) {
        _serviceDownLogged = false;  // the player asked: always say why it failed
        ReportFailure("login", r);
        EndDeviceLogin(EDeviceLoginStep::Failed);
        if (_onLogin) _onLogin(false);
        return;
    }
    _deviceCode = code;
    _device.UserCode = userCode;
    _device.VerificationUrl = url;
    // Outside values are held to sane bounds: a day at most for the code, ten minutes between questions.
    _device.PollInterval = std::isfinite(interval) ? std::clamp(interval, kMinPollInterval, 600.0) : 5.0;
    _device.ExpiresAt = Now() + std::min(expiresIn, 86400.0);
    // The step changes only after the code and its expiry are filled in, and before
    // DeviceLoginSecondsLeft is asked below, which answers 0 in any other step.
    _device.Step = EDeviceLoginStep::WaitingForPlayer;
    // The first question waits a full interval too, as the player has only now been given the
    // code.
    _nextPoll = Now() + _device.PollInterval;
    _shownSeconds = DeviceLoginSecondsLeft();
    // The flag records whether the updator is registered, so it is added once and removed once.
    if (!_updating) {
        _updating = true;
        Scheduler::Instance().AddUpdator(OnScheduler(this, "UserSDK.device", [this] { DeviceUpdate(); }));
    }
    OnDeviceLoginChange.Invoke();
    ScreenCalls::ShowUI("DeviceLoginUI");
}

int UserSDK::DeviceLoginSecondsLeft() const {
    if (_device.Step != EDeviceLoginStep::WaitingForPlayer) return 0;
    const double left = _device.ExpiresAt - Now();
    // Rounded up, so 299.4 seconds show as 300 and the last fraction shows as 1; 0 appears only
    // when the time is over.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void UserSDK::DeviceUpdate() {
    if (_device.Step != EDeviceLoginStep::WaitingForPlayer) return;
    const double now = Now();
    // Expiry is tested before polling, so no question is sent for a code that has run out.
    if (now >= _device.ExpiresAt) {
        MDebug::LogError("Social login: the login code expired before it was confirmed");
        EndDeviceLogin(EDeviceLoginStep::Expired);
        return;
    }
    const int seconds = DeviceLoginSecondsLeft();
    // Updates come far more often than the number changes, so listeners are told only when the
    // whole second differs.
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        OnDeviceLoginChange.Invoke();
    }
    if (now >= _nextPoll) PollDeviceLogin();
}

void UserSDK::PollDeviceLogin() {
    // One question at a time: the next is due only after the answer.
    _nextPoll = std::numeric_limits<double>::infinity();
    std::weak_ptr<bool> alive = _alive;
    engine::Http::Send(DeviceRequest(kDeviceStatusPath, "code=" + FormEncode(_deviceCode)),
                       [this, alive](const engine::HttpResponse& r) {
                           if (alive.lock()) OnDeviceStatus(r);
                       });
}

void UserSDK::OnDeviceStatus(const engine::HttpResponse& r) {
    // A login cancelled or expired while the question was under way stays ended, even if this
    // answer brings a token.
    if (_device.Step != EDeviceLoginStep::WaitingForPlayer) return;
    const auto answer = nlohmann::json::parse(r.body, nullptr, false);
    const std::string token = Text(answer, "access_token");
    if (r.Reached() && r.status == 200 && !token.empty()) {
        _serviceDownLogged = false;
        // The token is in place before the listeners and the login callback run, so they already
        // find the player logged in.
        SetToken(token);
        // A failed write costs only the next start; the login goes on for this run.
        if (!_tokenFile.empty() && !WriteTokenFile(_tokenFile, token))
            MDebug::LogError(
                "Social login: the login cannot be kept for the next start (token file not written)");
        EndDeviceLogin(EDeviceLoginStep::Confirmed);
        if (_onLogin) _onLogin(true);
        // Comes after the login callback so the game hears of the login before the player's entry.
        // FetchSelfData checks the login again, so a handler that logged out stops it.
        FetchSelfData();
        return;
    }
    const std::string error = ErrorName(answer);
    if (error == "access_denied" || error == "authorization_declined") {
        MDebug::LogError("Social login: the player refused the login");
        EndDeviceLogin(EDeviceLoginStep::Refused);
        if (_onLogin) _onLogin(false);
        return;
    }
    if (error == "expired_token" || error == "code_expired") {
        MDebug::LogError("Social login: the login code expired before it was confirmed");
        EndDeviceLogin(EDeviceLoginStep::Expired);
        if (_onLogin) _onLogin(false);
        return;
    }
    // The longer wait lasts for the rest of this login: 5 seconds become 10, and a second such
    // answer makes it 15.
    if (error == "slow_down") _device.PollInterval += kSlowDownStep;
    // Pending, or a passing failure (logged once): ask again after the interval, until the code expires.
    if (error != "authorization_pending" && error != "slow_down") ReportFailure("login check", r);
    // Replaces the infinite due time set when the question was sent; without it polling would
    // stop. The wait counts from the answer: asked at 10, answered at 13 with an interval of 5,
    // the next question is due at 18.
    _nextPoll = Now() + _device.PollInterval;
}

void UserSDK::CancelDeviceLogin() {
    // Cancelling does not call the login callback; only the change listeners hear of it.
    if (!_device.Running()) return;
    EndDeviceLogin(EDeviceLoginStep::Cancelled);
}

void UserSDK::EndDeviceLogin(EDeviceLoginStep step) {
    // The final step is set before the listeners run, so they read the outcome, and answers still
    // in flight no longer match the step they need.
    _device.Step = step;
    _deviceCode.clear();
    // A login that ends before its code arrived has no updator to remove.
    if (_updating) {
        _updating = false;
        Scheduler::Instance().RemoveUpdator(OnScheduler(this, "UserSDK.device", [] {}));
    }
    OnDeviceLoginChange.Invoke();
}

// ---------------------------------------------------------------- the token

void UserSDK::SetToken(std::string token) {
    _accessToken = std::move(token);
    // The database follows each change, including the empty token of a logout. This is why
    // UserManager queues the account deletion before it calls Logout.
    FirebaseDB::Instance().SetAuthToken(_accessToken);
}

void UserSDK::ForgetToken() {
    // The token leaves memory first, so the player is logged out even if the file cannot be
    // removed. A file that does not exist is not an error for remove.
    SetToken("");
    if (_tokenFile.empty()) return;
    std::error_code ec;
    std::filesystem::remove(_tokenFile, ec);
    if (ec) MDebug::LogError("Social login: the saved login cannot be removed (" + ec.message() + ")");
}

// The token is written to a neighbouring file, flushed and then renamed over the old one. An
// interruption or failure on the way leaves the previous file as it was instead of a half-written
// one.
bool UserSDK::WriteTokenFile(const std::string& path, const std::string& token) {
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // Opening succeeds only if this call creates the file, hence the removal of a leftover just
    // before. The owner-only mode applies from the start, and ReadTokenFile refuses a file with
    // wider rights.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The mode is set again in case a umask or an odd file system widened it.
    bool ok = ::fchmod(fd, 0600) == 0;
    const std::string body = nlohmann::json{{"access_token", token}}.dump();
    size_t written = 0;
    while (ok && written < body.size()) {
        // A write may take fewer bytes than offered, so each round continues where the last one
        // stopped: if 40 of 60 bytes were taken, the next starts at 40.
        const ssize_t n = ::write(fd, body.data() + written, body.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    // The call stands left of the && so that it runs even after an earlier failure. For close
    // below, the same order keeps the descriptor from leaking.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string UserSDK::ReadTokenFile(const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is not a regular file here and counts as
    // no saved login.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // A file others may read is no longer a secret: it is not used.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        MDebug::LogError("Social login: the saved login is readable by others and is not used");
        return {};
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Text that does not parse or holds no such string gives an empty token, the same as having no
    // saved login.
    return Text(nlohmann::json::parse(text.str(), nullptr, false), "access_token");
}
