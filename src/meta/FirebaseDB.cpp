/*
 * Keeps player records and scores in a web database, one JSON node per player under a common root,
 * through HTTP requests. Configure sets the address and token, and InitDatabase must then accept
 * the address; until it does, writes are dropped and a single score read is held back. Reads go
 * out at once and report through a callback, while writes share one queue and are sent one at a
 * time from the front. SendNextWrite and OnWriteAnswer hand over to each other until the queue is
 * empty or a passing failure leaves the front write to the retry timer.
 */
#include "meta/FirebaseDB.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>

#include "engine/platform/Http.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"

namespace {

constexpr const char* kRoot = "player_rank";

// The dot is encoded too: "a.b" becomes a%2Eb.
std::string PercentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator. The unsigned byte
            // matters, as a negative value would print more digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Why a request failed, for the log: the status or the transfer error, never the address.
std::string Failure(const engine::HttpResponse& response) {
    if (!response.Reached()) return response.timedOut ? "timed out" : "no answer";
    return "status " + std::to_string(response.status);
}

bool Succeeded(const engine::HttpResponse& response) {
    return response.Reached() && response.status >= 200 && response.status < 300;
}

// Worth sending again: nobody answered, or the server failed rather than refused.
bool Transient(const engine::HttpResponse& response) {
    // 429, too many requests, is the one 4xx status that is retried; the others would be refused
    // again.
    return !response.Reached() || response.status >= 500 || response.status == 429;
}

int ParseScore(const std::string& body) {
    const auto value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) return 0;
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        // The range is tested before narrowing: 3000000000 is a whole number but too large for
        // int, so it gives 0. A fraction such as 12.5 is not an integer to the parser and gives 0
        // as well.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(n);
    }
    return 0;  // null (no record yet), text, objects: nothing usable
}

}  // namespace

// Trailing slashes go because NodeUrl adds its own. InitDatabase has to follow for a new address
// to be checked.
void FirebaseDB::Configure(std::string databaseUrl, std::string authToken) {
    while (!databaseUrl.empty() && databaseUrl.back() == '/') databaseUrl.pop_back();
    _databaseUrl = std::move(databaseUrl);
    _authToken = std::move(authToken);
}

void FirebaseDB::InitDatabase() {
    const bool web = _databaseUrl.rfind("http://", 0) == 0 || _databaseUrl.rfind("https://", 0) == 0;
    if (!web) {
        MDebug::Log("user _database == null");
        // A call with an unusable address also switches off a database that was in use; a held
        // read stays held.
        IsInitialized = false;
        return;
    }
    IsInitialized = true;
    if (_waiting) {
        // The request is moved out and the slot emptied before it is issued. IsInitialized is
        // already true here, so it is sent and not stored again.
        auto waiting = std::move(*_waiting);
        _waiting.reset();
        RequestUserScore(waiting.first, std::move(waiting.second));
    }
}

// The refused characters are those the database does not allow in a key, and a slash would also
// address another node. An empty id must fail because the path would then name no player, and a
// delete would not be aimed at one record. Bytes above 0x7f pass and are percent-encoded later.
bool FirebaseDB::IsValidId(const std::string& id) {
    if (id.empty()) return false;
    for (unsigned char c : id) {
        if (c < 0x20 || c == 0x7f || c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/')
            return false;
    }
    return true;
}

// For id p1 the path is player_rank/p1/Score.json with scoreNode and player_rank/p1.json without.
// The token is part of the address, so the result must stay out of the log.
std::string FirebaseDB::NodeUrl(const std::string& id, bool scoreNode) const {
    std::string url =
        _databaseUrl + "/" + kRoot + "/" + PercentEncode(id) + (scoreNode ? "/Score.json" : ".json");
    if (!_authToken.empty()) url += "?auth=" + PercentEncode(_authToken);
    return url;
}

std::string FirebaseDB::RecordJson(const ::UserInfo& user) {
    // The ordered variant writes the fields in the order they are added here.
    nlohmann::ordered_json record;
    record["ID"] = user.ID;
    record["Name"] = user.Name;
    record["Country"] = user.Country;
    record["PicUrl"] = user.PicUrl;
    record["Score"] = user.Score;
    // Names from the social service may hold broken UTF-8: replace rather than throw.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FirebaseDB::RequestUserScore(const std::string& id, ScoreCallback callback) {
    if (!IsInitialized) {
        // There is one slot, so a later request replaces the one held.
        _waiting = std::make_pair(id, std::move(callback));
        return;
    }
    if (!IsValidId(id)) {
        MDebug::Log("DB GetUserScore task.IsFaulted " + id);
        // An unusable id is still answered, with 0 and before this call returns. A failed request
        // also gives 0, so the callback cannot tell a failure from a real score of 0.
        if (callback) callback(id, 0);
        return;
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = NodeUrl(id, true);
    request.timeoutSeconds = TimeoutSeconds;
    // The handler holds the id and callback but not this, so it does not depend on the object
    // still existing.
    engine::Http::Send(std::move(request),
                       [id, callback = std::move(callback)](const engine::HttpResponse& r) {
                           int score = 0;
                           if (Succeeded(r)) {
                               score = ParseScore(r.body);
                           } else {
                               MDebug::Log("DB GetUserScore task.IsFaulted " + id + " (" + Failure(r) + ")");
                           }
                           if (callback) callback(id, score);
                       });
}

// Both the write handler and the retry timer call back into this object, so they are taken down
// here. The timer is named by owner and label, with an empty function in place of the real one.
// Writes still queued are not sent.
FirebaseDB::~FirebaseDB() {
    if (_inFlight) engine::Http::Cancel(_inFlight);
    if (_retryScheduled) Scheduler::Instance().RemoveTimer(OnScheduler(this, "FirebaseDB.retry", [] {}));
}

void FirebaseDB::Write(engine::HttpMethod method, const std::string& id, bool scoreNode, std::string body) {
    if (!IsInitialized) return;
    if (!IsValidId(id)) {
        MDebug::LogWarning("DB write dropped: unusable player id");
        return;
    }
    // A queued write to the same node is not on the wire yet: the newer one takes its place.
    for (size_t i = _inFlight ? 1 : 0; i < _writes.size(); ++i) {
        PendingWrite& w = _writes[i];
        // A match counts only at the end of the queue, which keeps the order of writes. Scores 10
        // and then 20 for one player shrink to a single write of 20, but score, delete, score
        // stays three writes, since merging across the delete would change the result.
        if (w.Id == id && w.ScoreNode == scoreNode && i + 1 == _writes.size()) {
            w.Method = method;
            w.Body = std::move(body);
            return;
        }
    }
    _writes.push_back(PendingWrite{method, id, scoreNode, std::move(body)});
    // While a retry is pending the new write just waits, so the failed one at the front keeps its
    // turn.
    if (!_inFlight && !_retryScheduled) SendNextWrite();
}

void FirebaseDB::SendNextWrite() {
    if (_inFlight || _writes.empty()) return;
    // The write stays in the queue while it is on the wire and its body is copied, so it can be
    // sent again after a failure. OnWriteAnswer removes it.
    const PendingWrite& w = _writes.front();
    engine::HttpRequest request;
    request.method = w.Method;
    request.url = NodeUrl(w.Id, w.ScoreNode);
    request.body = w.Body;
    request.headers.emplace_back("Content-Type", "application/json");
    request.timeoutSeconds = TimeoutSeconds;
    _inFlight =
        engine::Http::Send(std::move(request), [this](const engine::HttpResponse& r) { OnWriteAnswer(r); });
}

void FirebaseDB::OnWriteAnswer(const engine::HttpResponse& r) {
    // Cleared first, because SendNextWrite returns at once while a request is marked as running.
    _inFlight = 0;
    if (_writes.empty()) return;
    if (Succeeded(r)) {
        if (_outage)
            MDebug::LogWarning("Cloud scores: the database answers again; sending the scores kept meanwhile");
        _outage = false;
        _writes.pop_front();
        SendNextWrite();
        return;
    }
    // A refusal such as 400 would be repeated on every attempt, so the write is dropped and the
    // queue moves on. After a 503 it would stay at the front instead.
    if (!Transient(r)) {
        MDebug::LogWarning("DB write failed for " + _writes.front().Id + " (" + Failure(r) + ")");
        _writes.pop_front();
        SendNextWrite();
        return;
    }
    // Kept at the front and sent again later; writes asked for meanwhile wait behind it.
    if (!_outage)
        MDebug::LogError("Cloud scores: the database cannot be reached (" + Failure(r) +
                         "); scores are kept and sent again every " +
                         std::to_string(static_cast<int>(RETRY_SECONDS)) + " s");
    // Set after the message above, so an outage is logged once however many retries fail; the next
    // success clears it.
    _outage = true;
    _retryScheduled = true;
    Scheduler::Instance().AddTimer(RETRY_SECONDS, false, OnScheduler(this, "FirebaseDB.retry", [this] {
                                       // The flag is cleared before sending, so that a further
                                       // failure can schedule the timer anew.
                                       _retryScheduled = false;
                                       SendNextWrite();
                                   }));
}

void FirebaseDB::UpdateEntireUser(const ::UserInfo& user) {
    // Put replaces the whole node, so fields missing from the record do not survive on the server.
    Write(engine::HttpMethod::Put, user.ID, false, RecordJson(user));
}

void FirebaseDB::UpdateScore(const std::string& id, int score) {
    // Writes the Score child alone; the bare decimal number is already valid JSON, and it is what
    // ParseScore reads back.
    Write(engine::HttpMethod::Put, id, true, std::to_string(score));
}

void FirebaseDB::DeleteUser(const std::string& id) {
    // Deletes the player's whole node, the score included.
    Write(engine::HttpMethod::Delete, id, false, "");
}
