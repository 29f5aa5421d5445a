// Reading online.json: only http and https addresses are taken, so a typo cannot point a request at a file
// or another protocol.
#include "meta/OnlineSettings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/MDebug.h"

namespace {

// Turns the JSON text into an OnlineSettings, field by field, so one bad field is logged and keeps
// its default while the others still count. Load finds and reads the file and hands its text to
// Parse, whose source argument only names the origin in log lines. The address test is a
// case-sensitive match at the very start of the text.
bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string TrimSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

OnlineSettings OnlineSettings::Parse(const std::string& text, const std::string& source) {
    OnlineSettings s;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        MDebug::LogError(source + ": not a JSON object; playing as a guest");
        return s;
    }
    auto read = [&](const char* field, bool address, std::string& out) {
        auto it = j.find(field);
        if (it == j.end()) return;
        if (!it->is_string()) {
            MDebug::LogError(source + ": " + field + " is not a text; left out");
            return;
        }
        std::string value = it->get<std::string>();
        if (address) {
            // An empty address passes without a log line and leaves the service unset.
            if (!value.empty() && !IsWebAddress(value)) {
                MDebug::LogError(source + ": " + field + " is not an http or https address; left out");
                return;
            }
            value = TrimSlashes(value);
        }
        out = value;
    };
    read("database_url", true, s.DatabaseUrl);
    read("social_url", true, s.SocialUrl);
    read("app_id", false, s.AppId);
    return s;
}

OnlineSettings OnlineSettings::Load(const std::string& configDir) {
    if (configDir.empty()) return {};
    const std::filesystem::path file = std::filesystem::path(configDir) / FILE_NAME;
    std::error_code ec;
    // No folder or no file is a normal case: the defaults come back without an error.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file);
    if (!in) {
        MDebug::LogError(std::string(FILE_NAME) + ": cannot be read; playing as a guest");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), FILE_NAME);
}
