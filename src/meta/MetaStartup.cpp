// Start-up of the meta-game managers, in the order they depend on each other.
#include "meta/MetaStartup.h"

#include "foundation/ThemeManager.h"
#include "gameplay/GameManager.h"
#include "meta/ADCountRewardManager.h"
#include "meta/AchieveManager.h"
#include "meta/AdsController.h"
#include "meta/DailyRewardManager.h"
#include "meta/GameADManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/OverseaSdkTools.h"
#include "meta/UserManager.h"

void InitializeMetaManagers() {
    AchieveManager::Instance().Initialize();
    GameADManager::Instance().Initialize();
    AdsController::Instance().Initialize();
    UserManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();  // listens to the account's score changes
    DailyRewardManager::Instance().Initialize();
    // Reads the remote box target and video limit, and follows the rewarded adverts watched.
    ADCountRewardManager::Instance().Initialize();
    // The daily reward is never offered on the day of the first launch.
    GameManager::IsFirstDayLaunchGame = [] { return FirstDayLaunchGame::IsFirstDayLaunchGame(); };
    // Last: the native side reports its base services ready, which fetches the remote values and lets
    // the services that wait for it (the cloud database) start.
    OverseaSdkTools::Instance().Initialize();
}
