// The engine log: one line per message to stderr, filtered by level, with an optional sink that sees every
// line (tests use it). The game's MDebug writes through here, so one filter governs everything.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view msg);
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }

    // Lowest level that reaches stderr (Error by default; Info with --verbose).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    // Installs a sink (replacing and returning the previous one); an empty sink removes it.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
