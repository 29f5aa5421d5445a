// The command line of tenfold and the folders it uses: parsed once in main() and handed to start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool verbose = false;
    bool headless = false;
    int frames = -1;          // headless: frames to run, -1 = until quit
    std::string screenshot;   // headless: save the last frame here
    int theme = 0;            // 0 = the saved or default theme, else 1 or 2
    std::string lang;         // "" = device language; else en, zh or ja
    std::string dataDir;      // saves (prefs.db) and event logs
    std::string configDir;    // remote_config.json and other settings
    std::string resourceDir;  // game resources; found next to the executable when empty
};

struct ParseResult {
    std::optional<AppOptions> options;  // empty on a usage error
    std::string error;                  // the usage error, one line
};

// Parses argv (without argv[0]); XDG folders are filled in from the environment when not given.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

// $XDG_DATA_HOME/tenfold (default ~/.local/share/tenfold) and $XDG_CONFIG_HOME/tenfold (~/.config/tenfold).
std::string DefaultDataDir();
std::string DefaultConfigDir();
