// The real headless game against the loopback online services: the data folder's online settings that name
// the database and the social service, frames run with a short pause so the services have time to answer,
// and the first launch's login from the first-login page.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/Time.h"
#include "meta/UserSDK.h"
#include "support/AppDriver.h"
#include "support/SocialFixture.h"

namespace testsupport {

// config/online.json of the data folder, naming the loopback database and social service.
inline void WriteOnlineSettings(const std::filesystem::path& root, const std::string& databaseUrl,
                                const std::string& socialUrl) {
    std::filesystem::create_directories(root / "config");
    std::ofstream(root / "config" / "online.json") << nlohmann::json{
        {"database_url", databaseUrl},
        {"social_url", socialUrl},
        {"app_id", SocialFixture::APP_ID}}.dump();
}

// Frames until `done`, with a short pause between them so the loopback services have time to answer;
// false after `seconds` of real time.
inline bool RunUntilAnswered(AppDriver& app, const std::function<bool()>& done, double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A first launch with online settings opens the first-login page: waits for it and taps its Login button.
// The login's clock follows the game's frames, so the code screen's polling is deterministic.
inline bool TapLoginOnTheFirstLoginPage(AppDriver& app) {
    UserSDK::Instance().Now = [] { return static_cast<double>(engine::Time::time()); };
    if (!app.RunUntil([] { return AppDriver::Showing("FirstLoginUI") && !AppDriver::Showing("LoadingUI"); },
                      300))
        return false;
    app.Frames(30);
    return app.Tap("FirstLoginUI", "BG/Login");
}

}  // namespace testsupport
