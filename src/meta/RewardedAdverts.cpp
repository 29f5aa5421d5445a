// Rewarded videos of the reward screens, and the desktop stand-in that grants them at once.
#include "meta/RewardedAdverts.h"

#include <utility>

#include "foundation/MDebug.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/ADCountRewardManager.h"

void RequestRewardedAdvert(std::string_view placement, std::function<void()> onReward) {
    DialogAdverts::Request(placement, std::move(onReward));
}

void InstallDesktopRewardedAdverts() {
    if (DialogAdverts::ShowRewarded) return;  // an advertising layer serves the videos
    DialogAdverts::ShowRewarded = [](std::string_view placement, std::function<void()> onReward) {
        MDebug::Log("rewarded video granted at once: " + std::string(placement));
        if (onReward) onReward();
        ADCountRewardManager::Instance().RewardAdSucceed();
    };
}
