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

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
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
    t.easy = curl_easy_init();
    if (!t.easy) return "cannot create a transfer";

    for (const auto& [name, value] : r.headers) {
        // A line break would let outside text add headers or a second request.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return "invalid header name or value";
        std::string line = name + ": " + value;
        curl_slist* next = curl_slist_append(t.headers, line.c_str());
        if (!next) return "cannot add a header";
        t.headers = next;
    }

    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.timeoutSeconds > 0) {
        const float seconds = std::min(r.timeoutSeconds, 86400.0f);
        const long ms = std::max(1L, static_cast<long>(seconds * 1000.0f));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    const bool withBody = r.method == HttpMethod::Put || r.method == HttpMethod::Post ||
                          (r.method == HttpMethod::Delete && !r.body.empty());
    if (withBody) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // the transfer owns the body until it ends
    }
    if (r.method == HttpMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    if (r.method == HttpMethod::Delete) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    return {};
}

void Finish(Transfer& t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = status;
    if (result == CURLE_OK) return;
    if (t.tooLarge) {
        t.response.error = "answer longer than " + std::to_string(t.request.maxBodyBytes) + " bytes";
    } else {
        t.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
        t.response.status = 0;
    }
    t.response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
}

class HttpService {
  public:
    HttpRequestId Send(HttpRequest request, HttpCallback callback) {
        static std::once_flag curlInit;
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        std::lock_guard lock(_mutex);
        if (!_multi) {
            _multi = curl_multi_init();
            if (!_multi) {
                Log::Error("Http: cannot start the transfer engine");
                t->id = ++_nextId;
                HttpResponse r;
                r.error = "cannot start the transfer engine";
                _answers.emplace_back(t->id, std::move(r));
                _callbacks.emplace(t->id, std::move(callback));
                return t->id;
            }
            _stop = false;
            _worker = std::thread([this] { Run(); });
        }
        t->id = ++_nextId;
        const HttpRequestId id = t->id;
        _callbacks.emplace(id, std::move(callback));
        _incoming.push_back(std::move(t));
        curl_multi_wakeup(_multi);
        return id;
    }

    void Cancel(HttpRequestId id) {
        std::lock_guard lock(_mutex);
        if (_callbacks.erase(id) == 0) return;
        _cancels.push_back(id);
        if (_multi) curl_multi_wakeup(_multi);
    }

    size_t Poll() {
        size_t ran = 0;
        size_t budget;
        {
            std::lock_guard lock(_mutex);
            budget = _answers.size();  // answers that arrive meanwhile wait for the next frame
        }
        while (budget-- > 0) {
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
                _callbacks.erase(it);
                response = std::move(r);
            }
            ++ran;
            if (callback) callback(response);
        }
        return ran;
    }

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
            curl_multi_wakeup(_multi);
            worker = std::move(_worker);
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(_mutex);
        curl_multi_cleanup(_multi);
        _multi = nullptr;
        _incoming.clear();
        _cancels.clear();
        _answers.clear();
        _callbacks.clear();
    }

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
                added.swap(_incoming);
                cancelled.swap(_cancels);
            }
            for (auto& t : added) {
                if (std::find(cancelled.begin(), cancelled.end(), t->id) != cancelled.end()) continue;
                std::string error = Setup(*t);
                if (error.empty() && curl_multi_add_handle(_multi, t->easy) != CURLM_OK)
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
                curl_multi_remove_handle(_multi, it->second->easy);
                running.erase(it);
            }

            int still = 0;
            curl_multi_perform(_multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                const CURLcode result = msg->data.result;
                curl_multi_remove_handle(_multi, msg->easy_handle);
                if (!t) continue;
                Finish(*t, result);
                Post(*t);
                running.erase(t->id);
            }
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [id, t] : running) curl_multi_remove_handle(_multi, t->easy);
    }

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
        service.Shutdown();
        g_serviceGone = true;
    }
};

HttpService* Service() {
    if (g_serviceGone) return nullptr;
    static ServiceHolder holder;  // its destructor stops the worker at exit
    return &holder.service;
}

}  // namespace

HttpRequestId Http::Send(HttpRequest request, HttpCallback callback) {
    HttpService* service = Service();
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
