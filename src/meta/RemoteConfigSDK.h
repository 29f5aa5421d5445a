// The fetched remote values. The getters ask the native bridge, which answers 0, false or the empty text for
// a key with no value and for every key before its base services are ready. On the desktop the values come
// from remote_config.json in the config folder: an object of key -> value, read at start-up and again
// whenever the file changes while the game runs; they count as fetched once the bridge reports its base
// services ready, and every later change of the file is a new fetch.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"

class RemoteConfigSDK : public Singleton<RemoteConfigSDK> {
    friend class Singleton<RemoteConfigSDK>;

  public:
    bool IsInitialized() const { return _initialized; }
    // Marks the values ready: OnInitialize runs once and is cleared, then OnValueUpdate is raised.
    void FetchConfig();
    std::vector<Callback<>> OnInitialize;
    std::vector<Callback<>> OnValueUpdate;

    void SetDefaults(const std::map<std::string, int, std::less<>>& defaults) { _defaults = defaults; }
    const std::map<std::string, int, std::less<>>& DefaultsData() const { return _defaults; }

    std::int64_t GetValueLong(std::string_view key) const;
    double GetValueFloat(std::string_view key) const;
    bool GetValueBool(std::string_view key) const;
    std::string GetValueString(std::string_view key) const;

    // What the file holds, as the desktop's native side serves it.
    std::int64_t FileLong(std::string_view key) const;
    double FileFloat(std::string_view key) const;
    bool FileBool(std::string_view key) const;
    std::string FileString(std::string_view key) const;

    // Reads the file's values (a new fetch once the first has run). A missing file means no values; a
    // malformed file keeps the values it had, and a value whose type does not fit its key is left out,
    // each with one log line naming the file (and key).
    void LoadFile(const std::filesystem::path& file);
    // Reloads when the file's modification time or size changed since the last read.
    void PollFile();

  private:
    RemoteConfigSDK() = default;
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool exists = false;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    bool _initialized = false;
    std::map<std::string, int, std::less<>> _defaults;
    // Each value kept as the kinds it can be read as.
    struct Value {
        std::int64_t number = 0;
        double real = 0;
        bool flag = false;
        std::string text;
    };
    std::map<std::string, Value, std::less<>> _values;
    std::filesystem::path _file;
    Stamp _stamp;
};
