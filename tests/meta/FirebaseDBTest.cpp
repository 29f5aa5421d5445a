// The cloud score table against a real realtime-database server on the loopback, plus a fixture server
// for the answers a real database never gives (garbage, the request's exact form).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "foundation/MDebug.h"
#include "meta/FirebaseDB.h"
#include "support/FirebaseServer.h"
#include "support/HttpTestUtil.h"
#include "support/LocalHttpServer.h"

namespace {

// Reads a node straight from the server, past the code under test.
nlohmann::json ReadNode(const std::string& url) {
    std::optional<engine::HttpResponse> answer;
    engine::Http::Get(url, [&](const engine::HttpResponse& r) { answer = r; });
    // The wait is tested first, so an empty answer is not dereferenced. A failed read gives a
    // string and not null, so it cannot pass for a deleted record, and a body that does not parse
    // gives a discarded value instead of an exception.
    if (!PumpUntil([&] { return answer.has_value(); }) || answer->status != 200) return "unreachable";
    return nlohmann::json::parse(answer->body, nullptr, false);
}

// Waits until every request sent has been answered and its callback has run, so a following read sees it.
void Settle() {
    // Both counts are needed: a request that is no longer pending may still have its answer
    // waiting in the queue for its callback.
    PumpUntil([] { return engine::Http::PendingCount() == 0 && engine::Http::QueuedAnswerCount() == 0; });
    engine::Http::Poll();
}

// The tests share one database server but get a new FirebaseDB each, configured and opened in
// SetUp. Some then destroy it and configure another against a fixture server or a dead port.
class FirebaseDBTest : public ::testing::Test {
  protected:
    // Records outlive a test because the server is shared by the suite, so tests that write to it
    // use their own player ids.
    static inline std::unique_ptr<FirebaseServer> server;

    static void SetUpTestSuite() {
        KeepLoopbackOffProxies();
        server = std::make_unique<FirebaseServer>();
    }
    static void TearDownTestSuite() {
        // The HTTP side is shut down first, so no request is still running when the server goes
        // away.
        engine::Http::Shutdown();
        server.reset();
    }
    void SetUp() override {
        // The skip covers the whole fixture, including tests that talk only to a LocalHttpServer.
        // TearDown still runs after it.
        if (!FirebaseServer::Installed())
            GTEST_SKIP() << "database server not installed (run tools/install-deps.sh)";
        ASSERT_TRUE(server->Ready()) << "the database server did not start";
        FirebaseDB::DestroyInstance();
        // The address ends in a slash here and has none in the test for waiting reads, so both
        // forms must lead to the same paths.
        Db().Configure(server->Url() + "/", "player-token");
        Db().InitDatabase();
        ASSERT_TRUE(Db().IsInitialized);
    }
    void TearDown() override {
        // Open requests finish before the instance is destroyed, so their callbacks do not run
        // into the next test.
        Settle();
        FirebaseDB::DestroyInstance();
    }
    static FirebaseDB& Db() { return FirebaseDB::Instance(); }
    static std::string Node(const std::string& path) { return server->Url() + "/player_rank/" + path; }

    // Reads the player's score through the code under test.
    static std::optional<int> ReadScore(const std::string& id) {
        std::optional<int> score;
        Db().RequestUserScore(id, [&](const std::string& answeredId, int s) {
            EXPECT_EQ(answeredId, id);
            score = s;
        });
        // The callback may run inside the call, as for a refused id, or later while pumping. An
        // empty result means it did not run at all, which differs from a score of 0.
        PumpUntil([&] { return score.has_value(); });
        return score;
    }
};

TEST_F(FirebaseDBTest, WholeRecordAndScoreRoundTrip) {
    UserInfo user;
    user.ID = "p-100";
    user.Name = "Ana \"Ace\" Lima";
    user.Country = "BR";
    user.PicUrl = "https://pics.example/ana.png";
    user.Score = 1200;
    Db().UpdateEntireUser(user);
    Settle();

    const auto record = ReadNode(Node("p-100.json"));
    EXPECT_EQ(record, nlohmann::json({{"ID", "p-100"},
                                      {"Name", "Ana \"Ace\" Lima"},
                                      {"Country", "BR"},
                                      {"PicUrl", "https://pics.example/ana.png"},
                                      {"Score", 1200}}));
    EXPECT_EQ(ReadScore("p-100"), 1200);

    // The write goes to the Score node alone. Replacing the whole record would lose the name,
    // which is read back below.
    Db().UpdateScore("p-100", 3000);
    Settle();
    EXPECT_EQ(ReadScore("p-100"), 3000);
    EXPECT_EQ(ReadNode(Node("p-100/Name.json")), "Ana \"Ace\" Lima") << "a score write keeps the rest";
}

TEST_F(FirebaseDBTest, RecordFieldsKeepTheirOrder) {
    UserInfo user;
    user.ID = "a";
    user.Name = "b";
    user.Country = "";
    user.PicUrl = "";
    user.Score = -5;
    // Compared as text, because nlohmann::json sorts its keys and a parsed comparison could not
    // show the order.
    EXPECT_EQ(FirebaseDB::RecordJson(user), R"({"ID":"a","Name":"b","Country":"","PicUrl":"","Score":-5})");
}

TEST_F(FirebaseDBTest, UnusableValuesReadAsZero) {
    // No record at all, then values a score node must not hold.
    EXPECT_EQ(ReadScore("p-missing"), 0);
    // Text, a fraction, an object and a number too large for a 32-bit int. They are written
    // straight to the server because UpdateScore takes an int and could not produce them.
    for (const char* raw : {R"("abc")", "12.5", R"({"x":1})", "99999999999"}) {
        engine::HttpRequest put;
        put.method = engine::HttpMethod::Put;
        put.url = Node("p-odd/Score.json");
        put.body = raw;
        engine::Http::Send(put, [](const engine::HttpResponse&) {});
        Settle();
        EXPECT_EQ(ReadScore("p-odd"), 0) << raw;
    }
}

TEST_F(FirebaseDBTest, DeleteRemovesTheWholeRecord) {
    UserInfo user;
    user.ID = "p-gone";
    user.Name = "Gone";
    user.Country = "PT";
    user.Score = 50;
    Db().UpdateEntireUser(user);
    Settle();
    // Proves that the record was there, so the null below comes from the deletion. The database
    // answers null for a node that does not exist.
    ASSERT_EQ(ReadScore("p-gone"), 50);

    Db().DeleteUser("p-gone");
    Settle();
    EXPECT_TRUE(ReadNode(Node("p-gone.json")).is_null());
}

TEST_F(FirebaseDBTest, ReadBeforeOpeningWaitsAndOnlyTheLatestRuns) {
    Db().UpdateScore("p-wait", 77);
    Settle();
    FirebaseDB::DestroyInstance();
    // Configured but not opened: this is the state in which a read has to wait for InitDatabase.
    Db().Configure(server->Url(), "player-token");

    int firstCalls = 0;
    std::optional<int> second;
    Db().RequestUserScore("p-other", [&](const std::string&, int) { ++firstCalls; });
    Db().RequestUserScore("p-wait", [&](const std::string&, int s) { second = s; });
    EXPECT_EQ(engine::Http::PendingCount(), 0u) << "nothing is read before the database opens";
    EXPECT_FALSE(second.has_value());

    Db().InitDatabase();
    ASSERT_TRUE(PumpUntil([&] { return second.has_value(); }));
    EXPECT_EQ(*second, 77);
    // Checked after the second answer has come, when the waiting request has been sent and
    // completed.
    EXPECT_EQ(firstCalls, 0) << "a later waiting request replaces the earlier one";
}

// These ids hold characters that would change the path or that the database does not allow in a
// key. The empty one matters most for DeleteUser: its path would become player_rank/.json, the
// whole table.
TEST_F(FirebaseDBTest, UnusableIdsNeverBecomePaths) {
    LocalHttpServer fixture;
    FirebaseDB::DestroyInstance();
    Db().Configure(fixture.Url(""), "t");
    Db().InitDatabase();
    for (const char* id : {"", "a/b", "../x", "a.b", "a#b", "a$b", "a[0]", "line\nbreak"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(FirebaseDB::IsValidId(id));
        // A refused read must still answer with 0, or a caller waiting for the callback would
        // hang.
        EXPECT_EQ(ReadScore(id), 0);
        Db().UpdateScore(id, 5);
        Db().DeleteUser(id);
    }
    Settle();
    EXPECT_TRUE(fixture.Requests().empty());
    EXPECT_TRUE(FirebaseDB::IsValidId("1234567890"));
}

TEST_F(FirebaseDBTest, EveryRequestCarriesTheTokenWhichIsNeverLogged) {
    LocalHttpServer fixture;
    FirebaseDB::DestroyInstance();
    Db().Configure(fixture.Url(""), "s3cret/+token");
    Db().InitDatabase();
    const std::string query = "?auth=s3cret%2F%2Btoken";
    // The reply is stored under the path with its query, so the read gets it only when the token
    // is present and encoded, with / as %2F and + as %2B. The score write uses the same path and
    // so also gets status 200, which leaves the delete as the one failed write.
    fixture.SetReply("/player_rank/p1/Score.json" + query, {200, "<html>not json</html>"});

    LogCapture log;
    EXPECT_EQ(ReadScore("p1"), 0) << "garbage reads as 0";
    Db().UpdateScore("p1", 9);
    // Waiting after each call fixes the order of arrival, which the indexes below depend on.
    Settle();
    Db().DeleteUser("p1");  // answered 404 by the fixture: a failed write
    Settle();

    const auto requests = fixture.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].path, "/player_rank/p1/Score.json" + query);
    EXPECT_EQ(requests[1].body, "9");
    EXPECT_EQ(requests[2].method, "DELETE");
    EXPECT_EQ(requests[2].path, "/player_rank/p1.json" + query);
    EXPECT_EQ(log.Count("DB write failed for p1 (status 404)"), 1);
    // The start of the token is the same in plain and encoded form, so this finds either one in
    // the log.
    EXPECT_EQ(log.Count("s3cret"), 0);
    EXPECT_EQ(log.Count("127.0.0.1"), 0);
}

TEST_F(FirebaseDBTest, ServerDownGivesZeroAndOneLogLine) {
    FirebaseDB::DestroyInstance();
    Db().Configure("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()), "t");
    Db().InitDatabase();
    LogCapture log;
    // A refused connection ends like a missing record for the caller; the log line is what tells
    // the two apart.
    EXPECT_EQ(ReadScore("p-down"), 0);
    EXPECT_EQ(log.Count("DB GetUserScore task.IsFaulted p-down"), 1);
}

// No address, a scheme other than http, and no scheme at all. Each leaves the database closed, and
// later writes must be dropped without a request.
TEST_F(FirebaseDBTest, NoAddressStaysClosedAndSendsNothing) {
    for (const char* address : {"", "ftp://db.example", "player_rank"}) {
        SCOPED_TRACE(address);
        FirebaseDB::DestroyInstance();
        Db().Configure(address, "t");
        // Created anew in each round, so the single message expected below belongs to this address
        // alone.
        LogCapture log;
        Db().InitDatabase();
        EXPECT_FALSE(Db().IsInitialized);
        EXPECT_EQ(log.Count("user _database == null"), 1);
        Db().UpdateScore("p1", 5);
        Db().DeleteUser("p1");
        EXPECT_EQ(engine::Http::PendingCount(), 0u);
    }
}

}  // namespace
