// Asynchronous HTTP requests (GET, PUT, POST, DELETE with body, headers and a time-out) for the game's online
// services. Transfers run on one worker thread; answers are queued and handed out on the main thread only,
// when the frame loop calls Http::Poll() (once per frame, before the scheduler's update).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Put, Post, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string
        url;  // http:// or https:// only; handed to the transfer as data, never interpreted by a shell
    std::string body;                                          // sent with PUT and POST
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    float timeoutSeconds = 10.0f;    // whole transfer, connection included; 0 or less: no limit
    size_t maxBodyBytes = 8u << 20;  // a longer answer ends the transfer with an error
};

struct HttpResponse {
    long status = 0;    // HTTP status of the answer; 0 when no answer arrived
    std::string body;   // the answer's body
    std::string error;  // empty when an answer arrived (whatever its status); else why none did
    bool timedOut = false;

    // An answer arrived: the server was reached, even when its status is an error.
    bool Reached() const { return error.empty(); }
};

using HttpRequestId = uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

class Http {
  public:
    // Queues a request and returns its id (0 only once the service is gone at process exit). May be called
    // from any thread; the callback runs later inside Poll() on the thread that polls. Starts the worker
    // thread on first use.
    static HttpRequestId Send(HttpRequest request, HttpCallback callback);
    static HttpRequestId Get(std::string url, HttpCallback callback, float timeoutSeconds = 10.0f);

    // Stops a request; its callback is never called, also when its answer is already queued. Unknown or
    // finished ids are ignored.
    static void Cancel(HttpRequestId id);

    // Main thread, once per frame: runs the callbacks of every answer that has arrived, in arrival order,
    // and returns how many ran. Callbacks may send, cancel and poll again.
    static size_t Poll();

    // Aborts every transfer, drops every answer not yet polled and stops the worker thread (quit, tests).
    // Returns without waiting for servers. A later Send starts a fresh worker.
    static void Shutdown();

    // Requests sent and not yet delivered or cancelled, and of those the answers waiting for Poll().
    static size_t PendingCount();
    static size_t QueuedAnswerCount();
};

}  // namespace engine
