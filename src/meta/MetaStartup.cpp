// Start-up of the meta-game managers, in the order they depend on each other.
#include "meta/MetaStartup.h"

#include <filesystem>
#include <string>

#include "foundation/ThemeManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "meta/ADCountRewardManager.h"
#include "meta/AchieveManager.h"
#include "meta/AdsController.h"
#include "meta/DailyRewardManager.h"
#include "meta/DownloadUtil.h"
#include "meta/FirebaseDB.h"
#include "meta/GameADManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/OnlineSettings.h"
#include "meta/OverseaSdkTools.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"

void ConfigureOnlineServices(const std::string& configDir, const std::string& dataDir) {
    const OnlineSettings settings = OnlineSettings::Load(configDir);
    const std::string tokenFile =
        dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / UserSDK::TOKEN_FILE).string();
    UserSDK::Instance().Configure(settings, tokenFile);
    FirebaseDB::Instance().Configure(settings.DatabaseUrl, "");
}

void InitializeMetaManagers() {
    AchieveManager::Instance().Initialize();
    GameADManager::Instance().Initialize();
    AdsController::Instance().Initialize();
    // The cloud database opens when the native side's base services are ready; until then a score read
    // waits (the returning player's). Without an address it stays closed and nothing is sent.
    OverseaSdkTools::Instance().OnBaseSdkInitFinish.push_back(
        Callback<>(&FirebaseDB::Instance(), "FirebaseDB.open", [] {
            if (UserSDK::Instance().Settings().HasDatabase()) FirebaseDB::Instance().InitDatabase();
        }));
    UserManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();  // listens to the account's score changes
    DownloadUtil::Instance().Initialize();        // the head pictures' download queue, run every frame
    DailyRewardManager::Instance().Initialize();
    // Reads the remote box target and video limit, and follows the rewarded adverts watched.
    ADCountRewardManager::Instance().Initialize();
    // The daily reward is never offered on the day of the first launch.
    GameManager::IsFirstDayLaunchGame = [] { return FirstDayLaunchGame::IsFirstDayLaunchGame(); };
    // The theme in use is a user property of the analytics ("skin": the theme number).
    ThemeManager::ThemeApplied = [](int themeNumber) {
        GameAnalyticsManager::Instance().SetUserProperty("skin", std::to_string(themeNumber));
    };
    // The first launch offers the login first, when there is a service to log in to.
    GuideManager::ShowFirstLogin = [] {
        return UserSDK::Instance().IsInitialized() && !UserManager::Instance().IsLogin &&
               ScreenCalls::ShowUI("FirstLoginUI");
    };
    // Last: the native side reports its base services ready, which fetches the remote values and lets
    // the services that wait for it (the cloud database) start.
    OverseaSdkTools::Instance().Initialize();
}
