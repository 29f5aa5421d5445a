// Start-up of the meta-game managers, in the order they depend on each other.
#include "meta/MetaStartup.h"

#include "meta/AchieveManager.h"
#include "meta/DownloadUtil.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"

void InitializeMetaManagers() {
    AchieveManager::Instance().Initialize();
    UserManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();  // listens to the account's score changes
    DownloadUtil::Instance().Initialize();        // the head pictures' download queue, run every frame
}
