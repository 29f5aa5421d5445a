// engine::Http against a server on 127.0.0.1: round trips of every method, status codes, time-outs, refused
// connections, refused URLs and headers, cancellation, shutdown, and answers handed out only by Poll.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Http.h"
#include "foundation/MDebug.h"
#include "support/HttpTestUtil.h"
#include "support/LocalHttpServer.h"

using engine::Http;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Sends real requests through Http to a local server and checks both ends: the answer the callback
// gets and the request the server recorded. Transfers run in the background and finished answers
// wait in a queue; callbacks run inside Http::Poll, so a test has to pump before it can see a
// result. Fetch wraps that send and wait for the simple cases, while the tests on threads,
// cancelling and shutdown use the queue and its counters directly.
HttpRequest Req(HttpMethod method, std::string url) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    return r;
}

class HttpTest : public ::testing::Test {
  protected:
    LocalHttpServer server;

    void SetUp() override { KeepLoopbackOffProxies(); }
    // Runs before the fixture's members are destroyed, so the service has stopped while the server
    // still exists, and no answer is left over for the next test.
    void TearDown() override { Http::Shutdown(); }

    // Sends and pumps until the answer arrives.
    std::optional<HttpResponse> Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        Http::Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. If the wait
        // fails the result is empty, so callers assert it before reading.
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got;
    }
};

// One row per method: wire is the name the server should see in the request, and body is what it
// should receive, empty for Get and Delete.
struct MethodCase {
    HttpMethod method;
    const char* wire;
    const char* body;
};

TEST_F(HttpTest, EveryMethodCarriesItsBodyAndHeaders) {
    const MethodCase cases[] = {
        {HttpMethod::Get, "GET", ""},
        {HttpMethod::Put, "PUT", R"({"Score":1200})"},
        {HttpMethod::Post, "POST", R"({"name":"a"})"},
        {HttpMethod::Delete, "DELETE", ""},
    };
    server.SetReply("/player_rank/7.json", {200, R"({"ok":true})", 0});
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.wire);
        HttpRequest req;
        req.method = c.method;
        req.url = server.Url("/player_rank/7.json");
        req.body = c.body;
        req.headers = {{"Content-Type", "application/json"}, {"X-Test", c.wire}};
        auto r = Fetch(req);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Reached()) << r->error;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, R"({"ok":true})");

        // Each Fetch finishes before the next begins, so the last recorded request is the one just
        // sent.
        auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, c.wire);
        EXPECT_EQ(seen.path, "/player_rank/7.json");
        EXPECT_EQ(seen.body, c.body);
        // The server's record is looked up by lower-case header names, although the request
        // spelled them X-Test and Content-Type.
        EXPECT_EQ(seen.headers["x-test"], c.wire);
        EXPECT_EQ(seen.headers["content-type"], "application/json");
    }
}

TEST_F(HttpTest, ErrorStatusesAreAnswersNotNetworkErrors) {
    for (int status : {204, 301, 404, 500, 503}) {
        SCOPED_TRACE(status);
        // A 204 answer has no body by the HTTP standard, so it gets an empty one. Setting the same
        // path again replaces the reply of the previous round.
        server.SetReply("/s", {status, status == 204 ? "" : "why", 0});
        auto r = Fetch(Req(HttpMethod::Get, server.Url("/s")));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Reached()) << r->error;
        EXPECT_FALSE(r->timedOut);
        EXPECT_EQ(r->status, status);
    }
}

TEST_F(HttpTest, SlowServerTimesOut) {
    server.SetReply("/slow", {200, "late", 5000});
    HttpRequest req = Req(HttpMethod::Get, server.Url("/slow"));
    // The reply is held back far longer than this limit, so the client has to give up first.
    // Status 0 means no HTTP status was received, and timedOut tells this case from a refused
    // connection, which also reports 0.
    req.timeoutSeconds = 0.2f;
    auto r = Fetch(req);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Reached());
    EXPECT_TRUE(r->timedOut);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
    auto r = Fetch(
        Req(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Reached());
    EXPECT_FALSE(r->timedOut);
    EXPECT_EQ(r->status, 0);
}

// Only http and https leave the game; a header with a line break could smuggle in more headers.
TEST_F(HttpTest, RefusesOtherSchemesAndBrokenHeaders) {
    auto file = Fetch(Req(HttpMethod::Get, "file:///etc/hostname"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Reached());
    EXPECT_TRUE(file->body.empty());

    // The capture has to exist before the request is sent, or the message would be missed.
    LogCapture log;
    HttpRequest smuggle = Req(HttpMethod::Get, server.Url("/h"));
    smuggle.headers = {{"X-A", "1\r\nX-Injected: 2"}};
    auto bad = Fetch(smuggle);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->Reached());
    // The request is turned down before anything goes out: the server saw none, yet the caller
    // still gets an answer through its callback.
    EXPECT_EQ(server.CountRequests("/h"), 0);
    EXPECT_EQ(log.Count("invalid header"), 1);
}

TEST_F(HttpTest, OverlongAnswerEndsWithAnError) {
    server.SetReply("/big", {200, std::string(5000, 'x'), 0});
    HttpRequest req = Req(HttpMethod::Get, server.Url("/big"));
    req.maxBodyBytes = 1000;
    auto r = Fetch(req);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Reached());
    // The reply has 5000 bytes against a limit of 1000. Part of it may be kept, but never more
    // than the limit.
    EXPECT_LE(r->body.size(), 1000u);
}

TEST_F(HttpTest, AnswersArriveOnlyThroughPollOnThePollingThread) {
    server.SetReply("/a", {200, "A", 0});
    int calls = 0;
    std::thread::id where;
    Http::Get(server.Url("/a"), [&](const HttpResponse& r) {
        ++calls;
        where = std::this_thread::get_id();
        EXPECT_EQ(r.body, "A");
    });
    // Wait for the worker to queue the answer without polling: the callback must not have run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Http::QueuedAnswerCount() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Also catches the case where the loop above ran out of its ten seconds.
    ASSERT_EQ(Http::QueuedAnswerCount(), 1u);
    EXPECT_EQ(calls, 0);
    // A request stays pending until its callback has been handed out, so here the same request
    // counts both as queued and as pending.
    EXPECT_EQ(Http::PendingCount(), 1u);

    // Poll returns how many answers it handed out: one now, none on the second call.
    EXPECT_EQ(Http::Poll(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(Http::PendingCount(), 0u);
    EXPECT_EQ(Http::Poll(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, RequestsSentFromOtherThreadsAreAnsweredOnThePollingThread) {
    server.SetReply("/t", {200, "T", 0});
    int calls = 0;
    bool allHere = true;
    const auto self = std::this_thread::get_id();
    std::thread a([&] {
        for (int i = 0; i < 4; ++i)
            Http::Get(server.Url("/t"), [&](const HttpResponse&) {
                ++calls;
                allHere = allHere && std::this_thread::get_id() == self;
            });
    });
    // Joined before pumping, so all four requests are sent before this thread waits. The counters
    // need no lock, since the callbacks run on the pumping thread.
    a.join();
    EXPECT_TRUE(PumpUntil([&] { return calls == 4; }));
    EXPECT_TRUE(allHere);
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
    server.SetReply("/quick", {200, "q", 0});
    server.SetReply("/slow", {200, "s", 3000});
    int quick = 0, slow = 0, other = 0;
    // One cancelled while its transfer runs, one cancelled after its answer was queued.
    auto slowId = Http::Get(server.Url("/slow"), [&](const HttpResponse&) { ++slow; });
    auto quickId = Http::Get(server.Url("/quick"), [&](const HttpResponse&) { ++quick; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The other reply is delayed, so the first answer to be queued belongs to the quick request.
    // It is then cancelled while it waits in the queue.
    while (Http::QueuedAnswerCount() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Http::Cancel(quickId);
    Http::Cancel(slowId);
    Http::Cancel(slowId);  // twice, and an unknown id: ignored
    Http::Cancel(987654);
    EXPECT_EQ(Http::PendingCount(), 0u);

    Http::Get(server.Url("/quick"), [&](const HttpResponse&) { ++other; });
    // This answer can only arrive by polling, which would also have delivered the earlier quick
    // answer had Cancel left it in the queue.
    EXPECT_TRUE(PumpUntil([&] { return other == 1; }));
    EXPECT_EQ(quick, 0);
    EXPECT_EQ(slow, 0);
}

TEST_F(HttpTest, CallbacksMaySendAndPollAgain) {
    server.SetReply("/1", {200, "one", 0});
    server.SetReply("/2", {200, "two", 0});
    std::string order;
    Http::Get(server.Url("/1"), [&](const HttpResponse& r) {
        order += r.body;
        Http::Get(server.Url("/2"), [&](const HttpResponse& r2) { order += "," + r2.body; });
        // Polls from inside a callback. The second answer may come here or in a later poll; both
        // give "one,two", because the first body is added before the second request is sent.
        // Handing out the first answer again would add another "one" and the wait would fail.
        Http::Poll();
    });
    EXPECT_TRUE(PumpUntil([&] { return order == "one,two"; })) << order;
}

TEST_F(HttpTest, ShutdownAbortsTransfersAndDropsAnswers) {
    server.SetReply("/hang", {200, "never", 60000});
    int calls = 0;
    HttpRequest req = Req(HttpMethod::Get, server.Url("/hang"));
    req.timeoutSeconds = 0;  // no limit: only shutdown ends it
    Http::Send(req, [&](const HttpResponse&) { ++calls; });
    // Waits until the server has the request, so that Shutdown meets a running transfer and not
    // one still to be started.
    ASSERT_TRUE(PumpUntil([&] { return server.CountRequests("/hang") == 1; }));
    Http::Shutdown();
    EXPECT_EQ(Http::PendingCount(), 0u);
    EXPECT_EQ(Http::Poll(), 0u);
    EXPECT_EQ(calls, 0);

    // The service starts again on the next request.
    server.SetReply("/again", {200, "yes", 0});
    auto r = Fetch(Req(HttpMethod::Get, server.Url("/again")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "yes");
}

}  // namespace
