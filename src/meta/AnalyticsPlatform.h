// Where the game's analytics events go. The desktop build appends them to a local file and never sends
// anything over the network; AnalyticsPlatform_None drops them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IAnalyticsPlatform {
  public:
    virtual ~IAnalyticsPlatform() = default;
    virtual void Initialize() = 0;
    virtual void SendEvent(std::string_view eventId) = 0;
    // pairs: key, value, key, value, ... (an odd trailing key is dropped).
    virtual void SendMapEvent(std::string_view eventId, const std::vector<std::string>& pairs) = 0;
};

class AnalyticsPlatform_None : public IAnalyticsPlatform {
  public:
    void Initialize() override {}
    void SendEvent(std::string_view) override {}
    void SendMapEvent(std::string_view, const std::vector<std::string>&) override {}
};

// One JSON object per line: {"time": ISO-8601 UTC, "name": event, "params": {key: value}}. When the file
// would grow past maxBytes it is renamed to "<path>.1" (replacing the older one) and a new file begins.
class AnalyticsPlatform_EventsFile : public IAnalyticsPlatform {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch

    explicit AnalyticsPlatform_EventsFile(std::string path, std::uintmax_t maxBytes = kDefaultMaxBytes,
                                          Clock clock = {});
    void Initialize() override {}
    void SendEvent(std::string_view eventId) override;
    void SendMapEvent(std::string_view eventId, const std::vector<std::string>& pairs) override;
    const std::string& Path() const { return _path; }

  private:
    void Append(const std::string& line);

    std::string _path;
    std::uintmax_t _maxBytes;
    Clock _clock;
    bool _failedOnce = false;
};
