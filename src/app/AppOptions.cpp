// Command-line parsing: GNU-style long options, "--opt value" and "--opt=value" both accepted.
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace {
// A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME gives the fallback
// and not a path starting at /tenfold.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}
// HOME, else the account's home from the user database: never the current folder, where saves would be
// scattered over wherever the game happened to be started.
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // getpwuid hands out storage that a later call may overwrite; returning a std::string copies
    // the folder at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return "/";
}

// Takes a whole decimal number and nothing else: from_chars skips no leading space, accepts no
// plus sign and reports overflow through ec, and the end check rejects leftovers. For "12x" it
// stops at the x and the result is false although out already holds 12, so out counts only after
// true.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The fallback is built before the call, so Home() runs even when the variable is set. With
// HOME=/home/ann and no XDG_DATA_HOME the result is /home/ann/.local/share/tenfold; with
// XDG_DATA_HOME=/data it is /data/tenfold.
std::string DefaultDataDir() {
    return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/tenfold";
}
std::string DefaultConfigDir() {
    return EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/tenfold";
}

std::string VersionText() {
    return std::string("tenfold ") + TENFOLD_VERSION + "\n";
}

// Kept in step by hand: an option, language or theme added to ParseCommandLine has to be added
// here too.
std::string UsageText() {
    return "Usage: tenfold [OPTION]...\n"
           "Tenfold, the number-pair puzzle: take two neighbouring digits that are equal or add up to ten.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR      keep saves and logs in DIR (default $XDG_DATA_HOME/tenfold)\n"
           "  --config-dir DIR    read settings from DIR (default $XDG_CONFIG_HOME/tenfold)\n"
           "  --resource-dir DIR  load the game's resources from DIR\n"
           "  --lang LANG         interface language: en, zh or ja (default: the saved choice, else the "
           "system\n"
           "                      language)\n"
           "  --theme N           colour theme 1 or 2 (default: the saved choice)\n"
           "  --headless          run without a window (for tests and screenshots)\n"
           "  --frames N          with --headless: run N frames, then quit\n"
           "  --screenshot FILE   with --headless: save the last frame as a PNG file\n"
           "  --verbose           log everything, not only errors\n"
           "  -h, --help          show this help and exit\n"
           "  -V, --version       show the version and exit\n";
}

// Reads the arguments from left to right and stops at the first error; when an option is repeated,
// the last value wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    ParseResult result;
    auto fail = [&](std::string msg) {
        result.options.reset();
        result.error = std::move(msg);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so "--data-dir=a=b" gives the folder "a=b". Short
            // options are not split: "-h=1" ends as an unknown option.
            auto eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // Without an inline value the next argument is used as it stands, and advancing i keeps
        // the loop from reading it again as an option.
        auto needValue = [&](std::string& out) -> bool {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto noValue = [&]() { return !hasInlineValue; };

        if (arg == "-h" || arg == "--help") {
            if (!noValue()) return fail("option '" + arg + "' takes no value");
            o.showHelp = true;
        } else if (arg == "-V" || arg == "--version") {
            if (!noValue()) return fail("option '" + arg + "' takes no value");
            o.showVersion = true;
        } else if (arg == "--verbose") {
            if (!noValue()) return fail("option '--verbose' takes no value");
            o.verbose = true;
        } else if (arg == "--headless") {
            if (!noValue()) return fail("option '--headless' takes no value");
            o.headless = true;
        } else if (arg == "--data-dir" || arg == "--config-dir" || arg == "--resource-dir" ||
                   arg == "--screenshot") {
            std::string v;
            // "--data-dir=" has an inline value, but an empty one; left through, it would look
            // like an option that was never given.
            if (!needValue(v) || v.empty()) return fail("option '" + arg + "' needs a value");
            if (arg == "--data-dir")
                o.dataDir = v;
            else if (arg == "--config-dir")
                o.configDir = v;
            else if (arg == "--resource-dir")
                o.resourceDir = v;
            else
                o.screenshot = v;
        } else if (arg == "--frames") {
            std::string v;
            if (!needValue(v)) return fail("option '--frames' needs a value");
            if (!ParseInt(v, o.frames) || o.frames < 1)
                return fail("--frames needs a whole number of at least 1");
        } else if (arg == "--theme") {
            std::string v;
            if (!needValue(v)) return fail("option '--theme' needs a value");
            if (!ParseInt(v, o.theme) || (o.theme != 1 && o.theme != 2))
                return fail("--theme must be 1 or 2");
        } else if (arg == "--lang") {
            std::string v;
            if (!needValue(v)) return fail("option '--lang' needs a value");
            if (v != "en" && v != "zh" && v != "ja") return fail("--lang must be en, zh or ja");
            o.lang = v;
        } else {
            // Quotes args[i] and not arg, which has lost its inline value by now. Bare words end
            // here as well.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    // Checked after the loop so that "--frames 5 --headless" works in either order. frames is
    // still -1 unless the option set it to 1 or more.
    if (!o.headless && (o.frames > 0 || !o.screenshot.empty()))
        return fail("--frames and --screenshot need --headless");
    // Empty still means not given at this point. resourceDir stays empty on purpose:
    // FindResourceLocation then searches around the executable.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.configDir.empty()) o.configDir = DefaultConfigDir();
    result.options = o;
    return result;
}
