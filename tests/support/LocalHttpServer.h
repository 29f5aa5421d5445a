// A tiny HTTP/1.1 server for tests, listening on 127.0.0.1 at an ephemeral port: canned answers per path
// (status, body, delay), and a record of every request it received. One thread per connection.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  // wait this long before answering (cut short when the server stops)
    };
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(std::string_view path) const;  // "http://127.0.0.1:<port>" + path

    // Paths without a reply answer 404.
    void SetReply(const std::string& path, Reply reply);
    // Answers computed per request (a service with state: a login that is pending, then confirmed). Asked
    // before the canned replies, on the connection's thread; none falls back to them.
    using Handler = std::function<std::optional<Reply>(const Received&)>;
    void SetHandler(Handler handler);
    std::vector<Received> Requests() const;
    int CountRequests(std::string_view path) const;

    // A port on 127.0.0.1 that is free at the moment of the call (bound, then closed), for a server started
    // on it next. Another process may take it meanwhile: the starter has to make sure its server answers.
    static int UnusedPort();
    // A port on 127.0.0.1 that refuses every connection for the whole test run: this process keeps it bound
    // without listening, so no other process can take it.
    static int RefusingPort();

  private:
    void AcceptLoop();
    void Serve(int fd);

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _acceptThread;
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    std::vector<std::thread> _connections;
    std::map<std::string, Reply> _replies;
    Handler _handler;
    std::vector<Received> _received;
};
