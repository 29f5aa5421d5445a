// Runs the project-local realtime-database server (tools/install-deps.sh installs it under
// tools/firebase-server) on a free loopback port for the length of one test fixture, and stops it in the
// destructor, so a failing test never leaves it behind. It counts as started once it answers the token it
// was started with, so a port that another process took meanwhile is never mistaken for it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/LocalHttpServer.h"

extern char** environ;

class FirebaseServer {
  public:
    static std::filesystem::path Program() {
        return std::filesystem::path(TENFOLD_TOOLS_DIR) / "firebase-server" / "node_modules" / ".bin" /
               "firebase-server";
    }
    static bool Installed() { return std::filesystem::exists(Program()); }

    FirebaseServer() {
        if (!Installed()) return;
        // The port is free when chosen, but another process may take it before the server binds it (the
        // server then exits, or would seem to answer through the other one): a few tries on fresh ports,
        // each ready only once the server answers with this run's token.
        for (int attempt = 0; attempt < 5 && !_ready; ++attempt) {
            if (!Spawn()) return;
            _ready = WaitUntilAnswering(std::chrono::seconds(15));
            if (!_ready) Stop();
        }
    }
    ~FirebaseServer() { Stop(); }
    FirebaseServer(const FirebaseServer&) = delete;
    FirebaseServer& operator=(const FirebaseServer&) = delete;

    bool Ready() const { return _ready; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    static constexpr const char* kTokenKey = "tenfold_test_server";

    bool Spawn() {
        _port = LocalHttpServer::UnusedPort();
        _token = std::to_string(::getpid()) + "-" + std::to_string(_port) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::string program = Program().string();
        const std::string port = std::to_string(_port);
        const std::string data = std::string("{\"") + kTokenKey + "\":\"" + _token + "\"}";
        const char* argv[] = {program.c_str(), "-p",   port.c_str(), "-a", "127.0.0.1", "-e", "-d",
                              data.c_str(),    nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&_pid, program.c_str(), &files, &attr, const_cast<char**>(argv), environ) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        return _pid > 0;
    }

    void Stop() {
        if (_pid <= 0) return;
        ::kill(-_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && ::waitpid(_pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(_pid, &status, WNOHANG) == 0) {
            ::kill(-_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
        _pid = -1;
    }

    // Polls until the server started here answers its token; false once it has exited or the limit passes.
    bool WaitUntilAnswering(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;  // exited: the port was taken
                return false;
            }
            if (AnswersToken()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // One plain HTTP request for the token, straight over a socket.
    bool AnswersToken() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(_port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::string request = std::string("GET /") + kTokenKey +
                                        ".json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(request.size())) {
                char buf[4096];
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (std::chrono::steady_clock::now() < end) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 100) <= 0) continue;
                    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    answer.append(buf, static_cast<size_t>(n));
                }
            }
        }
        ::close(fd);
        return answer.rfind("HTTP/1.1 200", 0) == 0 && answer.find("\"" + _token + "\"") != std::string::npos;
    }

    pid_t _pid = -1;
    int _port = 0;
    std::string _token;
    bool _ready = false;
};
