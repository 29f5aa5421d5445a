// The test HTTP server: accept loop, request reading, canned answers.
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// Port 0 lets the kernel pick a free port, which `getsockname` then reads back into `*port`. The
// socket returned is bound but not yet listening, and the caller has to close it. When `bind`
// fails, the descriptor is closed before the throw.
int BindLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("LocalHttpServer: socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("LocalHttpServer: bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// The lambda takes `unsigned char` because `std::tolower` is undefined for negative values, which
// a plain `char` above 127 can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A status outside the list still gets a well-formed status line: 401 goes out as "HTTP/1.1 401
// Status".
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

// The socket listens before the constructor returns, so a client may connect at once and wait in
// the backlog until the thread accepts it. The thread starts in the body, when every member it
// uses has been constructed.
LocalHttpServer::LocalHttpServer() {
    _listenFd = BindLoopback(&_port);
    if (::listen(_listenFd, 16) != 0) {
        ::close(_listenFd);
        throw std::runtime_error("LocalHttpServer: listen failed");
    }
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

// The order matters: raise the stop flag, join the accept thread so that no connection can be
// added, then join the connections. The listening socket is closed last because the accept loop
// polls it.
LocalHttpServer::~LocalHttpServer() {
    {
        // Setting the flag under the mutex keeps a delayed reply in `Serve` from checking it,
        // finding it false and then missing the notification before it sleeps.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _stopped.notify_all();
    _acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(_mutex);
        connections.swap(_connections);
    }
    // Joined without the mutex, since a `Serve` still running may need it to finish.
    for (auto& t : connections) t.join();
    ::close(_listenFd);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LocalHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

void LocalHttpServer::SetReply(const std::string& path, Reply reply) {
    std::lock_guard lock(_mutex);
    _replies[path] = std::move(reply);
}

// Returns a copy made under the lock, so a test can walk it while connections go on recording.
std::vector<LocalHttpServer::Received> LocalHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _received;
}

// Compares the whole request target, query included: a request for "/a?x=1" does not count for
// "/a".
int LocalHttpServer::CountRequests(std::string_view path) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_received.begin(), _received.end(), [&](const Received& r) { return r.path == path; }));
}

int LocalHttpServer::UnusedPort() {
    int port = 0;
    int fd = BindLoopback(&port);
    ::close(fd);
    return port;
}

int LocalHttpServer::RefusingPort() {
    // The static is initialised once, so every call in the process returns the same port and holds
    // only one socket.
    static const int port = [] {
        // Without SO_REUSEADDR: nobody else may bind the port while this socket holds it.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) throw std::runtime_error("LocalHttpServer: socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("LocalHttpServer: bind failed");
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        return static_cast<int>(ntohs(addr.sin_port));  // the socket stays open until the process ends
    }();
    return port;
}

void LocalHttpServer::AcceptLoop() {
    while (!_stop) {
        // The 20 ms timeout bounds how long the loop takes to notice `_stop` when nobody connects.
        pollfd p{_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(_mutex);
        // Finished threads stay in the list until the destructor joins them.
        _connections.emplace_back([this, fd] { Serve(fd); });
    }
}

// Reads one request (head, then Content-Length bytes of body), records it, waits the reply's delay and
// answers; the connection then closes.
void LocalHttpServer::Serve(int fd) {
    std::string data;
    char buf[4096];
    size_t headEnd = std::string::npos;
    size_t need = 0;
    Received req;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (_stop) break;
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero means the peer closed its side, a negative value an error. Either way the check
        // after the loop decides whether the request was complete.
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (headEnd == std::string::npos) {
            // Searches everything received so far, because the blank line that ends the head may
            // be split between two reads.
            headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            size_t lineEnd = data.find("\r\n");
            std::string first = data.substr(0, lineEnd);
            // The path lies between the first and the last space. For "GET /a HTTP/1.1" these are
            // at 3 and 6, so the path is the 2 characters from 4 on: "/a".
            size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
            req.method = first.substr(0, sp1);
            req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
            size_t pos = lineEnd + 2;
            // The last header's line end is at `headEnd` itself, so `pos` then becomes `headEnd +
            // 2` and the loop stops. A request without headers starts there and skips the loop.
            while (pos < headEnd) {
                size_t eol = data.find("\r\n", pos);
                std::string line = data.substr(pos, eol - pos);
                size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    req.headers[Lower(line.substr(0, colon))] = value;
                }
                pos = eol + 2;
            }
            auto it = req.headers.find("content-length");
            // Without a Content-Length the body counts as empty.
            need = it == req.headers.end() ? 0 : std::stoul(it->second);
        }
        // The 4 is the length of the blank-line marker. With the marker at 60 and a Content-Length
        // of 5, the request is complete at 69 bytes.
        if (data.size() - (headEnd + 4) >= need) break;
    }
    // A request cut off by the peer or by the server's stop is dropped without an answer and is
    // not recorded.
    if (headEnd == std::string::npos || data.size() - (headEnd + 4) < need) {
        ::close(fd);
        return;
    }
    req.body = data.substr(headEnd + 4, need);

    Reply reply{404, "not found", 0};
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        // The handler is copied and then called without the lock, so it may itself use
        // `Requests()` or `SetReply()`. Several connections can be inside it at once, so its state
        // needs its own protection.
        handler = _handler;
    }
    std::optional<Reply> computed = handler ? handler(req) : std::nullopt;
    {
        std::unique_lock lock(_mutex);
        // Recorded after the handler ran but before the delay and the answer: a client that has
        // its answer can rely on finding the request in `Requests()`.
        _received.push_back(req);
        auto it = _replies.find(req.path);
        if (computed)
            reply = *computed;
        else if (it != _replies.end())
            reply = it->second;
        // The wait releases the mutex, so a slow reply does not hold up other connections.
        if (reply.delayMs > 0)
            _stopped.wait_for(lock, std::chrono::milliseconds(reply.delayMs),
                              [this] { return _stop.load(); });
        if (_stop) {
            ::close(fd);
            return;
        }
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < out.size()) {
        // `send` may take only part of the data, hence the loop. `MSG_NOSIGNAL` turns a client
        // that has gone away into an error here instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
}
