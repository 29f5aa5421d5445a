// The cloud score table: one record per player under "player_rank", spoken to over the realtime database's
// REST protocol through the engine's HTTP service. Every request carries the player's auth token as the
// "auth" query parameter; neither the token nor a request address is ever written to the log.
//
// Answers arrive through Http::Poll() on the main thread; callers that change game state still hand their
// work on one frame later like every other online answer.
//
// Writes go out one at a time, in the order they were asked for, so a record written after a score never
// overtakes it on the wire. A write waiting behind another that targets the same node is replaced by the
// newer one (only the last score matters). A write that found no server, timed out or got a server error is
// sent again after RETRY_SECONDS; an outage is logged once, when it begins.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Http.h"
#include "foundation/Singleton.h"
#include "meta/UserInfo.h"

class FirebaseDB : public Singleton<FirebaseDB> {
    friend class Singleton<FirebaseDB>;

  public:
    using ScoreCallback = std::function<void(const std::string& id, int score)>;

    static constexpr float RETRY_SECONDS = 15.0f;

    bool IsInitialized = false;
    // Each request's whole time-out (a slow database counts as down past it).
    float TimeoutSeconds = 10.0f;
    ~FirebaseDB() override;

    // The database address ("https://<name>.example.com", no trailing slash needed) and the token sent
    // with every request. Set before InitDatabase; an empty address keeps the database closed.
    void Configure(std::string databaseUrl, std::string authToken);
    void SetAuthToken(std::string authToken) { _authToken = std::move(authToken); }

    // Opens the database at the configured address and runs the waiting score request, if any.
    void InitDatabase();

    // Reads the player's "Score" node once. Before the database opens the request waits (a later one
    // replaces it). A failed read logs one line and passes 0; an empty or unreadable value passes 0.
    void RequestUserScore(const std::string& id, ScoreCallback callback);
    // Writes the player's whole record ("ID", "Name", "Country", "PicUrl", "Score" in that order).
    void UpdateEntireUser(const ::UserInfo& user);
    // Writes the player's "Score" node.
    void UpdateScore(const std::string& id, int score);
    // Removes the player's whole record.
    void DeleteUser(const std::string& id);
    // Writes queued or on the wire.
    size_t PendingWrites() const { return _writes.size(); }

    // The record as sent by UpdateEntireUser.
    static std::string RecordJson(const ::UserInfo& user);
    // A player id is used as one path segment: empty ids and ids with the characters the database refuses
    // in keys ('.', '#', '$', '[', ']', '/') or control characters are rejected.
    static bool IsValidId(const std::string& id);

  protected:
    FirebaseDB() = default;

  private:
    struct PendingWrite {
        engine::HttpMethod Method = engine::HttpMethod::Put;
        std::string Id;
        bool ScoreNode = false;
        std::string Body;
    };
    std::string NodeUrl(const std::string& id, bool scoreNode) const;
    void Write(engine::HttpMethod method, const std::string& id, bool scoreNode, std::string body);
    void SendNextWrite();
    void OnWriteAnswer(const engine::HttpResponse& response);

    std::string _databaseUrl;
    std::string _authToken;
    std::optional<std::pair<std::string, ScoreCallback>> _waiting;
    std::deque<PendingWrite> _writes;  // the front one is on the wire while _inFlight is set
    engine::HttpRequestId _inFlight = 0;
    bool _retryScheduled = false;
    bool _outage = false;  // the last write failed for want of a server; logged once
};
