// Starting the desktop's helper programs (xdg-open, xdg-email, clipboard tools): a program name and its exact
// argument list, no shell in between, so nothing in an argument (spaces, quotes, "$(...)") is ever
// interpreted. The runner is handed to whatever needs it; tests hand in one over a folder of stub programs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CommandRunner {
  public:
    // The exit status of a started program (128 + signal number when a signal ended it).
    using OnExit = std::function<void(int status)>;

    virtual ~CommandRunner() = default;
    // Whether `program` can be found and run.
    virtual bool Has(const std::string& program) const = 0;
    // Starts argv[0] (looked up like Has) with argv[1..] as its arguments and `input` on its standard
    // input; its standard output is discarded. Returns false, starting nothing, when the program cannot be
    // started. The call does not wait: `onExit`, when given, is called from another thread once it ends.
    virtual bool Start(const std::vector<std::string>& argv, const std::string& input = "",
                       OnExit onExit = nullptr) = 0;
};

// Runs programs as child processes, found in the folders of `searchPath` (colon-separated, like PATH; empty
// means the environment's PATH).
std::unique_ptr<CommandRunner> CreateProcessRunner(std::string searchPath = "");

}  // namespace engine
