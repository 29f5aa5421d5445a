// Runs the project-local realtime-database server (tools/install-deps.sh installs it under
// tools/firebase-server) on a free loopback port for the length of one test fixture, and stops it in the
// destructor, so a failing test never leaves it behind.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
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
        _port = LocalHttpServer::UnusedPort();
        const std::string program = Program().string();
        const std::string port = std::to_string(_port);
        const char* argv[] = {program.c_str(), "-p", port.c_str(), "-a", "127.0.0.1", "-e", nullptr};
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
        if (_pid > 0) _ready = WaitUntilListening(std::chrono::seconds(15));
    }
    ~FirebaseServer() {
        if (_pid <= 0) return;
        ::kill(-_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && ::waitpid(_pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(_pid, &status, WNOHANG) == 0) {
            ::kill(-_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
    }
    FirebaseServer(const FirebaseServer&) = delete;
    FirebaseServer& operator=(const FirebaseServer&) = delete;

    bool Ready() const { return _ready; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    bool WaitUntilListening(std::chrono::seconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) return false;  // exited
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(_port));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t _pid = -1;
    int _port = 0;
    bool _ready = false;
};
