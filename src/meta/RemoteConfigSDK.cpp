// Remote values from the local remote_config.json.
#include "meta/RemoteConfigSDK.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/MDebug.h"
#include "meta/OverseaSdkTools.h"
#include "meta/RemoteConfigManager.h"

namespace fs = std::filesystem;

// Keeps the remote values read from a JSON file and tells subscribers when a new set counts as
// fetched. LoadFile parses the file into the table that the File getters read, while the Value
// getters ask OverseaSdkTools instead. Loads before the first FetchConfig only fill the table;
// once that call has set _initialized, a load that succeeds or finds the file missing calls
// FetchConfig itself. PollFile repeats the load when the file's stamp differs. Listener lists are
// swapped out or copied before they run, so a callback may add listeners without disturbing the
// loop.
void RemoteConfigSDK::FetchConfig() {
    _initialized = true;
    std::vector<Callback<>> once;
    once.swap(OnInitialize);
    for (const auto& c : once)
        if (c) c();
    std::vector<Callback<>> listeners = OnValueUpdate;
    for (const auto& c : listeners)
        if (c) c();
}

std::int64_t RemoteConfigSDK::GetValueLong(std::string_view key) const {
    return OverseaSdkTools::Instance().GetConfigLongValue(key);
}

double RemoteConfigSDK::GetValueFloat(std::string_view key) const {
    return OverseaSdkTools::Instance().GetConfigDoubleValue(key);
}

bool RemoteConfigSDK::GetValueBool(std::string_view key) const {
    return OverseaSdkTools::Instance().GetConfigBooleanValue(key);
}

std::string RemoteConfigSDK::GetValueString(std::string_view key) const {
    return OverseaSdkTools::Instance().GetConfigStringValue(key);
}

std::int64_t RemoteConfigSDK::FileLong(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? 0 : it->second.number;
}

double RemoteConfigSDK::FileFloat(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? 0.0 : it->second.real;
}

bool RemoteConfigSDK::FileBool(std::string_view key) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.flag;
}

std::string RemoteConfigSDK::FileString(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second.text;
}

RemoteConfigSDK::Stamp RemoteConfigSDK::StampOf(const fs::path& file) {
    Stamp s;
    std::error_code ec;
    s.time = fs::last_write_time(file, ec);
    // An unreadable time gives the default stamp, so a file that stays missing compares equal at
    // each poll and is not loaded again.
    if (ec) return {};
    s.size = fs::file_size(file, ec);
    s.exists = !ec;
    return s;
}

void RemoteConfigSDK::LoadFile(const fs::path& file) {
    _file = file;
    // The stamp is taken before the read, so a write that lands in between shows up as a change at
    // the next poll. A malformed file is also parsed only once per change.
    _stamp = StampOf(file);
    const std::string name = file.string();
    if (!_stamp.exists) {
        _values.clear();
        if (_initialized) FetchConfig();
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        MDebug::LogError("remote config: " + name + " is not a JSON object; the previous values stay");
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        Value out;
        // Every tuning key is an integer; a key the game does not know may hold any plain value.
        const bool integerKey = _defaults.count(it.key()) > 0 ||
                                std::find(std::begin(RemoteConfigKey::All), std::end(RemoteConfigKey::All),
                                          it.key()) != std::end(RemoteConfigKey::All);
        // An integer can be read as each kind: 3 becomes 3, 3.0, true and "3".
        if (v.is_number_integer()) {
            out.number = v.get<std::int64_t>();
            out.real = static_cast<double>(out.number);
            out.flag = out.number != 0;
            out.text = std::to_string(out.number);
        } else if (!integerKey && v.is_number()) {
            out.real = v.get<double>();
            out.text = v.dump();
        } else if (!integerKey && v.is_boolean()) {
            out.flag = v.get<bool>();
            out.text = out.flag ? "true" : "false";
        } else if (!integerKey && v.is_string()) {
            out.text = v.get<std::string>();
        } else {
            MDebug::LogError("remote config: " + name + ": key " + it.key() + " has a value of type " +
                             v.type_name() + "; its default stays");
            continue;
        }
        values[it.key()] = std::move(out);
    }
    // The table is replaced whole and before the listeners run, so they read the new set, and keys
    // dropped from the file are gone.
    _values = std::move(values);
    if (_initialized) FetchConfig();
}

void RemoteConfigSDK::PollFile() {
    if (_file.empty()) return;
    if (StampOf(_file) == _stamp) return;
    LoadFile(_file);
}
