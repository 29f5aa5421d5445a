// Where the online services live: "online.json" in the config folder names the cloud score database, the
// social login service and the game's application id there, for example
//   {"database_url": "https://scores.example.com", "social_url": "https://social.example.com",
//    "app_id": "1234567890"}
// Without a database address no score goes to the cloud; without a social address and an application id
// nobody can log in. With neither the game plays as a guest and makes no request.
#pragma once

#include <string>

struct OnlineSettings {
    static constexpr const char* FILE_NAME = "online.json";

    std::string DatabaseUrl;
    std::string SocialUrl;
    std::string AppId;

    bool HasDatabase() const { return !DatabaseUrl.empty(); }
    bool HasSocial() const { return !SocialUrl.empty() && !AppId.empty(); }

    // The file in the config folder; a missing file gives no services, a broken file or field is logged
    // (naming the file and the field) and left out.
    static OnlineSettings Load(const std::string& configDir);
    // The same from the file's text; `source` names it in the log.
    static OnlineSettings Parse(const std::string& text, const std::string& source);
};
