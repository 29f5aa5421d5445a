// Game-wide logging wrapper over the engine log: Log, LogWarning and LogError by level, a tagged form, and
// the record-text helpers. LogCapture lets a test see every line written while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

class MDebug {
  public:
    static void Log(std::string_view msg) { engine::Log::Info(msg); }
    static void Log(std::string_view tag, std::string_view msg);  // "[tag] msg"
    static void LogWarning(std::string_view msg) { engine::Log::Warning(msg); }
    static void LogError(std::string_view msg) { engine::Log::Error(msg); }

    // Record texts: collect messages with a separator; EndRecordLogToShow discards them.
    static void BeginRecordLog(std::string_view tip, std::string_view separator);
    static void AppendRecordLog(std::string_view msg);
    static void EndRecordLogToShow();
    static bool IsRecording();
    static const std::string& RecordText();
};

// Captures log lines for tests: installs a sink for its lifetime and keeps every line.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    int CountErrors() const;
    int Count(std::string_view needle) const;  // lines of any level containing the text
    void Clear();

  private:
    struct State;
    State* _state;
    engine::Log::Sink _previous;
};
