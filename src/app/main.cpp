// tenfold: parse the command line, then hand over to the application start-up.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppStart.h"

// Arguments after the program name become options, and the run ends in one of four ways: exit code
// 2 with the parser's error on stderr, 0 after the help or version text, or RunApplication's own
// result. Help wins over version when both are asked for.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tenfold: %s\nTry 'tenfold --help' for more information.\n",
                     parsed.error.c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.showHelp) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    return RunApplication(options);
}
