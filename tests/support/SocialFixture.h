// A social login service on the loopback for tests: the device login (a code, then "pending" a few times and
// then the player's answer: confirmed, refused or expired) and the two graph queries (the player, and a
// friend list of three), which answer only the token the login handed out.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "meta/OnlineSettings.h"
#include "meta/UserInfo.h"
#include "support/LocalHttpServer.h"

// Sets both the country and the picture, so the player's JSON record carries every optional part.
// Names under ".invalid" are reserved and never resolve.
inline ::UserInfo SocialPlayer() {
    ::UserInfo u;
    u.ID = "10001";
    u.Name = "Mara Quell";
    u.Country = "NZ";
    u.PicUrl = "https://pics.invalid/mara.png";
    return u;
}
// The three differ in their optional fields: a country only, neither, and both, so each way
// `Record` can leave out a part occurs.
inline std::vector<::UserInfo> SocialThreeFriends() {
    std::vector<::UserInfo> f(3);
    f[0].ID = "20001", f[0].Name = "Ivo", f[0].Country = "HR";
    f[1].ID = "20002", f[1].Name = "Lea";  // no location, no picture
    f[2].ID = "20003", f[2].Name = "Ken", f[2].Country = "JP", f[2].PicUrl = "https://pics.invalid/ken.png";
    return f;
}

// `Never` keeps the login pending however often it is polled; the others take effect once the
// pending answers are used up.
enum class SocialAnswer { Confirm, Refuse, Expire, Never };

struct SocialSettings {
    SocialAnswer answer = SocialAnswer::Confirm;
    int pendingPolls = 1;  // "authorization_pending" answers before the player's answer
    int expiresIn = 300;   // seconds the code is valid
    ::UserInfo player = SocialPlayer();
    std::vector<::UserInfo> friends = SocialThreeFriends();
};

class SocialFixture {
  public:
    using Answer = SocialAnswer;
    using Settings = SocialSettings;
    static ::UserInfo Player() { return SocialPlayer(); }

    static constexpr const char* APP_ID = "tenfold-test-app";
    static constexpr const char* TOKEN = "tok-3f9a/+secret";
    static constexpr const char* USER_CODE = "WDJB-MJHT";

    // The handler keeps `this`, which stays valid because the server member can be neither copied
    // nor moved, and so neither can the fixture.
    explicit SocialFixture(Settings settings = Settings()) : _settings(std::move(settings)) {
        _server.SetHandler([this](const LocalHttpServer::Received& r) { return Handle(r); });
    }

    std::string Url() const { return _server.Url(""); }
    OnlineSettings Online(const std::string& databaseUrl = "") const {
        OnlineSettings s;
        s.SocialUrl = Url();
        s.AppId = APP_ID;
        s.DatabaseUrl = databaseUrl;
        return s;
    }
    LocalHttpServer& Server() { return _server; }
    // Counts only the status requests with the right application and code; rejected ones return
    // before the counter moves.
    int Polls() const { return _polls; }
    // Matches from the start of the path, query included: "/me" counts the player and the friends
    // queries, "/me?" only the player's.
    int CountPath(const std::string& prefix) const {
        int n = 0;
        for (const auto& r : _server.Requests())
            if (r.path.rfind(prefix, 0) == 0) ++n;
        return n;
    }

  private:
    using Reply = LocalHttpServer::Reply;

    static Reply Json(int status, const nlohmann::json& j) { return Reply{status, j.dump(), 0}; }
    // Every login state short of success travels as a 400 whose `message` names it, including
    // "authorization_pending".
    static Reply Error(const std::string& name, int code = 31) {
        return Json(400, {{"error", {{"message", name}, {"code", code}}}});
    }
    // An empty country or picture leaves out the whole nested object instead of sending an empty
    // string.
    static nlohmann::json Record(const ::UserInfo& u) {
        nlohmann::json j = {{"id", u.ID}, {"name", u.Name}};
        if (!u.Country.empty()) j["location"] = {{"location", {{"country_code", u.Country}}}};
        if (!u.PicUrl.empty()) j["picture"] = {{"data", {{"url", u.PicUrl}}}};
        return j;
    }

    // Runs on the server's connection threads, possibly several at once: it only reads
    // `_settings`, and the poll counter is atomic. A request it does not know returns no reply, so
    // the server turns to its canned replies and then to 404.
    std::optional<Reply> Handle(const LocalHttpServer::Received& r) {
        const bool appOk = r.body.find(std::string("access_token=") + APP_ID) != std::string::npos;
        if (r.method == "POST" && r.path == "/device/login") {
            if (!appOk) return Error("unknown application", 100);
            // `expires_in` is only reported. Nothing here measures time; an expired code comes
            // from `Answer::Expire` alone.
            return Json(200, {{"code", "device-code-1"},
                              {"user_code", USER_CODE},
                              {"verification_uri", Url() + "/device"},
                              {"expires_in", _settings.expiresIn},
                              {"interval", 1}});
        }
        if (r.method == "POST" && r.path == "/device/login_status") {
            if (!appOk || r.body.find("code=device-code-1") == std::string::npos)
                return Error("bad code", 100);
            // Taking the incremented value into a local gives each request its own number. With
            // `pendingPolls` 1, the first poll is pending and the second gets the player's answer;
            // with 0 the first one does.
            const int poll = ++_polls;
            if (poll <= _settings.pendingPolls || _settings.answer == Answer::Never)
                return Error("authorization_pending");
            switch (_settings.answer) {
                case Answer::Confirm:
                    return Json(200, {{"access_token", TOKEN}, {"expires_in", 5183944}});
                case Answer::Refuse:
                    return Error("access_denied");
                // Reached only for `Expire`, since `Never` has already returned above.
                default:
                    return Error("expired_token");
            }
        }
        // The question mark is part of the prefix, so both queries need a query string, and
        // "/me/friends?" cannot pass for "/me?".
        if (r.method == "GET" && (r.path.rfind("/me?", 0) == 0 || r.path.rfind("/me/friends?", 0) == 0)) {
            // Looked up in lower case because the server stores header names that way.
            auto auth = r.headers.find("authorization");
            if (auth == r.headers.end() || auth->second != std::string("Bearer ") + TOKEN)
                return Json(401, {{"error", {{"message", "Invalid OAuth access token"}, {"code", 190}}}});
            if (r.path.rfind("/me?", 0) == 0) return Json(200, Record(_settings.player));
            nlohmann::json data = nlohmann::json::array();
            for (const auto& f : _settings.friends) data.push_back(Record(f));
            // The total is the length of the list sent, so the answer is complete in one page.
            return Json(200, {{"data", data},
                              {"paging", {{"cursors", {{"before", "QVFIU"}, {"after", "QVFIX"}}}}},
                              {"summary", {{"total_count", _settings.friends.size()}}}});
        }
        return std::nullopt;
    }

    Settings _settings;
    std::atomic<int> _polls{0};
    LocalHttpServer _server;  // last: stopped first, before the state its handler reads
};
