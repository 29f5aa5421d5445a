// Start-up of the meta-game managers, in the order they depend on each other.
#include "meta/MetaStartup.h"

#include "foundation/ThemeManager.h"
#include "gameplay/GameManager.h"
#include "meta/ADCountRewardManager.h"
#include "meta/AchieveManager.h"
#include "meta/DailyRewardManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/RewardedAdverts.h"
#include "meta/UserManager.h"

void InitializeMetaManagers() {
    AchieveManager::Instance().Initialize();
    UserManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();  // listens to the account's score changes
    DailyRewardManager::Instance().Initialize();
    ADCountRewardManager::Instance().Initialize();  // reads the remote box target and video limit
    InstallDesktopRewardedAdverts();
    // The daily reward is never offered on the day of the first launch.
    GameManager::IsFirstDayLaunchGame = [] { return FirstDayLaunchGame::IsFirstDayLaunchGame(); };
}
