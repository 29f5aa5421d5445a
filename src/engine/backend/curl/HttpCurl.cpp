// engine::Http on libcurl: one worker thread drives a curl multi handle; finished transfers are queued as
// answers that Http::Poll() hands to their callbacks on the polling (main) thread.
#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/backend/lazy/LazyLibrary.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// libcurl, opened with the first request (see LazyLibrary.h): a run that never goes online never loads it.
struct CurlApi {
    // decltype does not evaluate its operand, so these lines take each function's exact type from
    // curl's header without making the program link against libcurl.
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

LazyLibrary& CurlLibrary() {
    // The OpenSSL build first, then the GnuTLS one: both have the same interface.
    static LazyLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"});
    return lib;
}

// libcurl's functions, initialised once, or null (with CurlLibrary().error() saying why).
const CurlApi* LoadCurl() {
    static CurlApi api;
    // The initialiser runs once, even if several threads arrive together, so a failed load is not
    // tried again and the result stays the same for the rest of the run.
    static const bool ok = [] {
        LazyLibrary& lib = CurlLibrary();
        // The chain stops at the first failure. global_init stands last because it is called
        // through a pointer that an earlier link has just filled in.
        return lib.Open() && lib.Resolve("curl_easy_cleanup", api.easy_cleanup) &&
               lib.Resolve("curl_easy_getinfo", api.easy_getinfo) &&
               lib.Resolve("curl_easy_init", api.easy_init) &&
               lib.Resolve("curl_easy_setopt", api.easy_setopt) &&
               lib.Resolve("curl_easy_strerror", api.easy_strerror) &&
               lib.Resolve("curl_global_init", api.global_init) &&
               lib.Resolve("curl_multi_add_handle", api.multi_add_handle) &&
               lib.Resolve("curl_multi_cleanup", api.multi_cleanup) &&
               lib.Resolve("curl_multi_info_read", api.multi_info_read) &&
               lib.Resolve("curl_multi_init", api.multi_init) &&
               lib.Resolve("curl_multi_perform", api.multi_perform) &&
               lib.Resolve("curl_multi_poll", api.multi_poll) &&
               lib.Resolve("curl_multi_remove_handle", api.multi_remove_handle) &&
               lib.Resolve("curl_multi_wakeup", api.multi_wakeup) &&
               lib.Resolve("curl_slist_append", api.slist_append) &&
               lib.Resolve("curl_slist_free_all", api.slist_free_all) &&
               api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }();
    return ok ? &api : nullptr;
}

// Only called once LoadCurl() succeeded: transfers exist only then.
const CurlApi& Curl() {
    return *LoadCurl();
}

// One request on its way from Send() to its answer. It is held by unique_ptr and must not change
// address once Setup() has run, because curl keeps raw pointers to the object itself, to errorText
// and to the request's body.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must already be out of the multi handle when this runs. It is cleaned up
    // before the header list, which it still refers to.
    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }
};

// curl calls this on the worker thread from inside multi_perform, possibly many times for one
// answer. Returning anything but n makes curl fail the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // With maxBodyBytes at 10 and 8 bytes held, a chunk of 2 still fits, while a chunk of 3 is
    // dropped whole and ends the transfer.
    if (t->response.body.size() + n > t->request.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Prepares the easy handle; returns an error text when the request cannot be sent as given.
std::string Setup(Transfer& t) {
    const HttpRequest& r = t.request;
    t.easy = Curl().easy_init();
    if (!t.easy) return "cannot create a transfer";

    for (const auto& [name, value] : r.headers) {
        // A line break would let outside text add headers or a second request.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return "invalid header name or value";
        std::string line = name + ": " + value;
        // The text is copied into the list, so line may go out of scope. On failure the old list
        // is left as it was, so t.headers is replaced only after the check and the destructor can
        // still free it.
        curl_slist* next = Curl().slist_append(t.headers, line.c_str());
        if (!next) return "cannot add a header";
        t.headers = next;
    }

    CURL* e = t.easy;
    Curl().easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // A URL with another scheme, such as file:, fails instead of being fetched.
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
    Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.timeoutSeconds > 0) {
        const float seconds = std::min(r.timeoutSeconds, 86400.0f);
        // A tiny timeout would round down to 0, which curl takes as no limit of ours: 0.0004
        // seconds is 0.4 ms, cut to 0 and raised to 1 here. At the other end, the cap of 86400
        // seconds gives 86400000 ms, which fits even a 32-bit long.
        const long ms = std::max(1L, static_cast<long>(seconds * 1000.0f));
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    }
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // Run() reads this pointer back to get from a finished easy handle to its Transfer.
    Curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (t.headers) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    // Put and Post go through the body branch even when the body is empty, so that a length of 0
    // is sent; Delete does so only when it has something to send.
    const bool withBody = r.method == HttpMethod::Put || r.method == HttpMethod::Post ||
                          (r.method == HttpMethod::Delete && !r.body.empty());
    if (withBody) {
        // The size is given explicitly because the body may contain zero bytes, at which curl
        // would otherwise stop counting.
        Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        Curl().easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // the transfer owns the body until it ends
    }
    // POSTFIELDS turns the request into a POST, so the other verbs are put in its place here,
    // while Post needs nothing more.
    if (r.method == HttpMethod::Put) Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    if (r.method == HttpMethod::Delete) Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    return {};
}

// Completes the answer on the worker, before Post() moves it away. An HTTP status such as 404 is
// still CURLE_OK here, so the caller sees it in status with an empty error.
void Finish(Transfer& t, CURLcode result) {
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = status;
    if (result == CURLE_OK) return;
    // Tested first because curl itself reports only a general write error for this case. The
    // server's status is kept.
    if (t.tooLarge) {
        t.response.error = "answer longer than " + std::to_string(t.request.maxBodyBytes) + " bytes";
    } else {
        // curl does not fill the error buffer for every failure; the general text for the code
        // then stands in.
        t.response.error = t.errorText[0] ? t.errorText : Curl().easy_strerror(result);
        // A connection lost halfway through the body may already have a status of 200, which must
        // not appear beside an error.
        t.response.status = 0;
    }
    t.response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
}

// Links the calling threads to one worker. Send() files the callback in _callbacks and the
// transfer in _incoming; Run() carries it out, Post() queues the result in _answers, and Poll()
// matches it to its callback by id. A request counts as pending for as long as its id is in
// _callbacks, so erasing that entry is what cancels it.
class HttpService {
  public:
    HttpRequestId Send(HttpRequest request, HttpCallback callback) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        // Done before the lock is taken, so that loading the library does not hold up other
        // callers.
        const bool loaded = LoadCurl() != nullptr;
        std::lock_guard lock(_mutex);
        // Null before the first request and again after Shutdown(), so a later Send() starts a
        // fresh multi handle and worker.
        if (!_multi) {
            _multi = loaded ? Curl().multi_init() : nullptr;
            if (!_multi) {
                const std::string why = loaded ? "cannot start the transfer engine" : CurlLibrary().error();
                Log::Error("Http: " + why);
                // The failure travels as a queued answer, so the callback runs from Poll() and not
                // from inside Send(), and the caller has the id first. _multi stays null, so the
                // next Send() comes through here again.
                t->id = ++_nextId;
                HttpResponse r;
                r.error = why;
                _answers.emplace_back(t->id, std::move(r));
                _callbacks.emplace(t->id, std::move(callback));
                return t->id;
            }
            _stop = false;
            // The new thread first waits for _mutex, which is held until Send() returns, so it
            // finds _multi set and this transfer already queued.
            _worker = std::thread([this] { Run(); });
        }
        // Ids start at 1, which leaves 0 free for Http::Send() to return when the service is gone.
        t->id = ++_nextId;
        const HttpRequestId id = t->id;
        _callbacks.emplace(id, std::move(callback));
        _incoming.push_back(std::move(t));
        // Without this the worker could sleep out its poll, up to a second, before seeing the
        // request.
        Curl().multi_wakeup(_multi);
        return id;
    }

    void Cancel(HttpRequestId id) {
        std::lock_guard lock(_mutex);
        // Nothing to do for an id that is unknown, already cancelled or already handed to its
        // callback. An answer that is queued but not yet polled stays in _answers, and Poll()
        // skips it for want of a callback.
        if (_callbacks.erase(id) == 0) return;
        _cancels.push_back(id);
        if (_multi) Curl().multi_wakeup(_multi);
    }

    size_t Poll() {
        size_t ran = 0;
        size_t budget;
        {
            std::lock_guard lock(_mutex);
            budget = _answers.size();  // answers that arrive meanwhile wait for the next frame
        }
        while (budget-- > 0) {
            // Both are moved out under the lock but used after it is released, so a callback may
            // itself call Send(), Cancel() or Poll() without deadlock.
            HttpCallback callback;
            HttpResponse response;
            {
                std::lock_guard lock(_mutex);
                if (_answers.empty()) break;  // a callback polled them already
                auto [id, r] = std::move(_answers.front());
                _answers.pop_front();
                auto it = _callbacks.find(id);
                if (it == _callbacks.end()) continue;  // cancelled
                callback = std::move(it->second);
                // Erased before the callback runs, so cancelling its own id from inside it has no
                // effect and PendingCount() no longer includes it.
                _callbacks.erase(it);
                response = std::move(r);
            }
            ++ran;
            if (callback) callback(response);
        }
        return ran;
    }

    // Callbacks of requests still open are dropped without being run. A second call finds _multi
    // null and just clears the containers.
    void Shutdown() {
        std::thread worker;
        {
            std::lock_guard lock(_mutex);
            if (!_multi) {
                _callbacks.clear();
                _answers.clear();
                return;
            }
            _stop = true;
            Curl().multi_wakeup(_multi);
            // The thread is moved out so that it can be joined without the lock: Run() needs
            // _mutex to see _stop, and joining while holding it would hang.
            worker = std::move(_worker);
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(_mutex);
        // Must follow the join, because until then the worker may still be using the multi handle.
        Curl().multi_cleanup(_multi);
        _multi = nullptr;
        _incoming.clear();
        _cancels.clear();
        _answers.clear();
        _callbacks.clear();
    }

    // Includes requests whose answer is queued but not yet polled.
    size_t PendingCount() {
        std::lock_guard lock(_mutex);
        return _callbacks.size();
    }
    size_t QueuedAnswerCount() {
        std::lock_guard lock(_mutex);
        return _answers.size();
    }

  private:
    // The worker: owns the running transfers; takes new requests and cancellations under the lock, and
    // sleeps in curl until a socket is ready, a timer is due or Send/Cancel/Shutdown wakes it.
    void Run() {
        std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> added;
            std::vector<HttpRequestId> cancelled;
            {
                std::lock_guard lock(_mutex);
                if (_stop) break;
                // Swapping empties both lists in one short step, so the lock is free again before
                // any curl work begins.
                added.swap(_incoming);
                cancelled.swap(_cancels);
            }
            for (auto& t : added) {
                // Cancelled before it was started. The transfer is destroyed along with added, and
                // the loop over cancelled below finds no entry for it.
                if (std::find(cancelled.begin(), cancelled.end(), t->id) != cancelled.end()) continue;
                std::string error = Setup(*t);
                if (error.empty() && Curl().multi_add_handle(_multi, t->easy) != CURLM_OK)
                    error = "cannot start";
                if (!error.empty()) {
                    Log::Error("Http: request not sent: " + error);
                    t->response.error = std::move(error);
                    Post(*t);
                    continue;
                }
                const HttpRequestId id = t->id;
                running.emplace(id, std::move(t));
            }
            for (HttpRequestId id : cancelled) {
                auto it = running.find(id);
                if (it == running.end()) continue;
                // The handle has to leave the multi handle before erase() destroys the Transfer,
                // whose destructor cleans it up.
                Curl().multi_remove_handle(_multi, it->second->easy);
                running.erase(it);
            }

            int still = 0;
            Curl().multi_perform(_multi, &still);
            int left = 0;
            while (CURLMsg* msg = Curl().multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied out now because msg is no longer valid once its handle has been removed.
                const CURLcode result = msg->data.result;
                Curl().multi_remove_handle(_multi, msg->easy_handle);
                if (!t) continue;
                Finish(*t, result);
                Post(*t);
                // This destroys the Transfer, so Finish() and Post() have to come before it.
                running.erase(t->id);
            }
            // A wakeup that arrives while the worker is busy above is remembered and makes this
            // call return at once, so a request queued in the meantime does not wait the full 1000
            // ms.
            Curl().multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by the stop get no answer. They are detached here and destroyed when
        // running goes out of scope, before Shutdown() cleans up the multi handle.
        for (auto& [id, t] : running) Curl().multi_remove_handle(_multi, t->easy);
    }

    // Drops the answer if the request has been cancelled. Otherwise the response is moved out, so
    // t.response must not be read afterwards.
    void Post(Transfer& t) {
        std::lock_guard lock(_mutex);
        if (_callbacks.count(t.id)) _answers.emplace_back(t.id, std::move(t.response));
    }

    std::mutex _mutex;  // guards everything below; the worker never holds it while curl works
    CURLM* _multi = nullptr;
    std::thread _worker;
    bool _stop = false;
    HttpRequestId _nextId = 0;
    std::deque<std::unique_ptr<Transfer>> _incoming;
    std::vector<HttpRequestId> _cancels;
    std::deque<std::pair<HttpRequestId, HttpResponse>> _answers;
    std::unordered_map<HttpRequestId, HttpCallback> _callbacks;
};

// Set once the service has been destroyed at exit: singletons destroyed after it (a manager cancelling its
// requests in its destructor) must find calls ignored rather than reach a dead object.
constinit bool g_serviceGone = false;

struct ServiceHolder {
    HttpService service;
    ~ServiceHolder() {
        // The worker is joined while service is still whole; the member itself is destroyed only
        // after this body ends.
        service.Shutdown();
        g_serviceGone = true;
    }
};

HttpService* Service() {
    // Has to precede the static below, which would otherwise still return the address of the
    // destroyed holder.
    if (g_serviceGone) return nullptr;
    static ServiceHolder holder;  // its destructor stops the worker at exit
    return &holder.service;
}

}  // namespace

HttpRequestId Http::Send(HttpRequest request, HttpCallback callback) {
    HttpService* service = Service();
    // Once the service is gone the callback is discarded without being run, and the caller gets 0.
    return service ? service->Send(std::move(request), std::move(callback)) : 0;
}
HttpRequestId Http::Get(std::string url, HttpCallback callback, float timeoutSeconds) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(callback));
}
void Http::Cancel(HttpRequestId id) {
    if (HttpService* service = Service()) service->Cancel(id);
}
size_t Http::Poll() {
    HttpService* service = Service();
    return service ? service->Poll() : 0;
}
void Http::Shutdown() {
    if (HttpService* service = Service()) service->Shutdown();
}
size_t Http::PendingCount() {
    HttpService* service = Service();
    return service ? service->PendingCount() : 0;
}
size_t Http::QueuedAnswerCount() {
    HttpService* service = Service();
    return service ? service->QueuedAnswerCount() : 0;
}

}  // namespace engine
