// Engine log implementation: a mutex keeps lines from different threads whole.
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Holds the filter level and the optional sink, both read and replaced only under this mutex.
// Write prints while holding it, then calls the sink after releasing it.
std::mutex g_logMutex;
LogLevel g_minLevel = LogLevel::Error;
Log::Sink g_sink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    Sink sink;
    {
        std::lock_guard lock(g_logMutex);
        sink = g_sink;
        if (level >= g_minLevel) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "tenfold %s: %.*s\n", LevelName(level), static_cast<int>(msg.size()),
                         msg.data());
        }
    }
    // Calling the copy with the mutex released lets a sink log or call SetSink itself without
    // deadlocking. The sink also gets messages below the minimum level.
    if (sink) sink(level, msg);
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(g_logMutex);
    g_minLevel = level;
}

LogLevel Log::MinLevel() {
    std::lock_guard lock(g_logMutex);
    return g_minLevel;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_logMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

}  // namespace engine
