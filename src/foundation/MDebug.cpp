// Logging wrapper: the tagged form, record texts and the test capture.
#include "foundation/MDebug.h"

#include <memory>
#include <mutex>

namespace {
bool g_beginRecordLog = false;
std::string g_stringBuilder;
std::string g_separator;
}  // namespace

void MDebug::Log(std::string_view tag, std::string_view msg) {
    std::string line;
    // The extra 3 covers the two brackets and the space: tag "Ads" with message "ok" gives "[Ads]
    // ok", 3 + 2 + 3 = 8 characters.
    line.reserve(tag.size() + msg.size() + 3);
    line.append("[").append(tag).append("] ").append(msg);
    engine::Log::Info(line);
}

void MDebug::BeginRecordLog(std::string_view tip, std::string_view separator) {
    // A second begin while recording is ignored, so the first tip, separator and collected text
    // stay.
    if (g_beginRecordLog) return;
    g_beginRecordLog = true;
    g_stringBuilder.assign(tip);
    g_separator.assign(separator);
}
void MDebug::AppendRecordLog(std::string_view msg) {
    if (!g_beginRecordLog) return;
    // The separator follows each message, the last one too, and none comes after the tip: tip
    // "A:", separator ";" and messages x and y give "A:x;y;".
    g_stringBuilder.append(msg).append(g_separator);
}
void MDebug::EndRecordLogToShow() {
    // The text is gone after this, so RecordText has to be read before recording ends.
    g_stringBuilder.clear();
    g_beginRecordLog = false;
}
bool MDebug::IsRecording() {
    return g_beginRecordLog;
}
const std::string& MDebug::RecordText() {
    return g_stringBuilder;
}

// Lines may arrive from worker threads, so the capture guards its list.
struct LogCapture::State {
    std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : _state(new State) {
    State* state = _state;
    // The sink captures the State pointer, not the LogCapture, and copies each text because a
    // string_view does not own its characters.
    _previous = engine::Log::SetSink([state](engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back(Line{level, std::string(text)});
    });
}
LogCapture::~LogCapture() {
    // The earlier sink goes back before the state is freed, since the installed one writes into
    // it. Nested captures must therefore end in reverse order of creation.
    engine::Log::SetSink(std::move(_previous));
    delete _state;
}
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_state->mutex);
    // The copy is made under the lock, so a caller can walk it while new lines arrive.
    return _state->lines;
}
int LogCapture::CountErrors() const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (const auto& l : _state->lines) n += l.level == engine::LogLevel::Error ? 1 : 0;
    return n;
}
int LogCapture::Count(std::string_view needle) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    // A line counts once however often it contains the text; an empty needle matches every line.
    for (const auto& l : _state->lines) n += l.text.find(needle) != std::string::npos ? 1 : 0;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}
