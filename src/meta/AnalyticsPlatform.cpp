// The local analytics sink: JSON lines appended to a capped file.
#include "meta/AnalyticsPlatform.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/MDebug.h"

namespace fs = std::filesystem;

namespace {
// The caller's own tm is filled by gmtime_r, so no shared static buffer is involved. Second 0
// gives 1970-01-01T00:00:00Z, 20 characters, well within the 32 of buf.
std::string IsoTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}
}  // namespace

AnalyticsPlatform_EventsFile::AnalyticsPlatform_EventsFile(std::string path, std::uintmax_t maxBytes,
                                                           Clock clock)
    : _path(std::move(path)), _maxBytes(maxBytes), _clock(std::move(clock)) {
    // An empty Clock would throw when called, so the system clock in whole seconds takes its
    // place.
    if (!_clock)
        _clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

void AnalyticsPlatform_EventsFile::SendEvent(std::string_view eventId) {
    SendMapEvent(eventId, {});
}

void AnalyticsPlatform_EventsFile::SendMapEvent(std::string_view eventId,
                                                const std::vector<std::string>& pairs) {
    nlohmann::json params = nlohmann::json::object();
    // The bound i + 1 keeps a lone last key out: three entries give one pair. A repeated key keeps
    // its last value.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) params[pairs[i]] = pairs[i + 1];
    // Each inner list is a pair that starts with a string, so nlohmann builds an object and not an
    // array. Its default map sorts keys, so the text holds name, params, time in that order.
    nlohmann::json line = {{"time", IsoTime(_clock())}, {"name", std::string(eventId)}, {"params", params}};
    // Invalid UTF-8 in a parameter is replaced rather than losing the event.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void AnalyticsPlatform_EventsFile::Append(const std::string& line) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(_path, ec);
    // A missing file sets ec and skips the rotation. An empty file is not rotated either, so a
    // single line longer than the cap is still written. With the default cap of 1048576, a file of
    // 1048500 bytes and a line of 100 rotate first. If the rename fails, the line goes to the old
    // file.
    if (!ec && size > 0 && size + line.size() > _maxBytes) {
        fs::rename(_path, _path + ".1", ec);
        if (ec) MDebug::LogError("analytics: cannot rotate " + _path + ": " + ec.message());
    }
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    out << line;
    // Buffered output can hide a full disk; flushing brings the error into the stream state tested
    // next.
    out.flush();
    if (!out && !_failedOnce) {
        _failedOnce = true;  // said once; the game goes on without its event log
        MDebug::LogError("analytics: cannot write " + _path);
    }
}
