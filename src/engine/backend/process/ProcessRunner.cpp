// Child processes with posix_spawn: the program is found in the search path by us, started with its argument
// list as given, fed its input through a pipe and reaped by a small waiting thread, so the game never
// blocks on it and no finished child is left behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/platform/CommandRunner.h"
#include "engine/platform/Log.h"

extern char** environ;

namespace engine {
namespace {

// Writes all of `data` to fd; a reader that went away ends the write without killing the game: SIGPIPE is
// blocked in this thread and a pending one is taken back before the thread ends.
void WriteAll(int fd, const std::string& data) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

class ProcessRunner : public CommandRunner {
  public:
    explicit ProcessRunner(std::string searchPath) : _searchPath(std::move(searchPath)) {}

    bool Has(const std::string& program) const override { return !Find(program).empty(); }

    bool Start(const std::vector<std::string>& argv, const std::string& input, OnExit onExit) override {
        if (argv.empty()) return false;
        const std::string path = Find(argv[0]);
        if (path.empty()) return false;

        int pipeFds[2] = {-1, -1};
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            Log::Error(std::string("cannot start ") + argv[0] + ": " + std::strerror(errno));
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = -1;
        const int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[0]);
        if (err != 0) {
            ::close(pipeFds[1]);
            Log::Error("cannot start " + path + ": " + std::strerror(err));
            return false;
        }
        std::thread([pid, fd = pipeFds[1], input, onExit = std::move(onExit)] {
            WriteAll(fd, input);
            int raw = 0;
            while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
            }
            const int status =
                WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
            if (onExit) onExit(status);
        }).detach();
        return true;
    }

  private:
    std::string Find(const std::string& program) const {
        if (program.empty() || program.find('/') != std::string::npos) return {};  // names only
        std::string dirs = _searchPath;
        if (dirs.empty()) {
            const char* env = std::getenv("PATH");
            dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
        }
        size_t start = 0;
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            const std::string dir = dirs.substr(start, end - start);
            start = end + 1;
            if (dir.empty() || dir[0] != '/')
                continue;  // relative entries would depend on the working folder
            const std::string candidate = dir + "/" + program;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        return {};
    }

    std::string _searchPath;
};

}  // namespace

std::unique_ptr<CommandRunner> CreateProcessRunner(std::string searchPath) {
    return std::make_unique<ProcessRunner>(std::move(searchPath));
}

}  // namespace engine
