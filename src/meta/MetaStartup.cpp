// Start-up of the meta-game managers, in the order they depend on each other.
#include "meta/MetaStartup.h"

#include <string>

#include "foundation/ThemeManager.h"
#include "meta/AchieveManager.h"
#include "meta/AdsController.h"
#include "meta/GameADManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/OverseaSdkTools.h"
#include "meta/UserManager.h"

void InitializeMetaManagers() {
    AchieveManager::Instance().Initialize();
    GameADManager::Instance().Initialize();
    AdsController::Instance().Initialize();
    UserManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();  // listens to the account's score changes
    // The theme in use is a user property of the analytics ("skin": the theme number).
    ThemeManager::ThemeApplied = [](int themeNumber) {
        GameAnalyticsManager::Instance().SetUserProperty("skin", std::to_string(themeNumber));
    };
    // Last: the native side reports its base services ready, which fetches the remote values and lets
    // the services that wait for it (the cloud database) start.
    OverseaSdkTools::Instance().Initialize();
}
