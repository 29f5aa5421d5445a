// The one call the reward screens make for a rewarded video: the placement and what the reward does. It goes
// through the dialogs' rewarded-advert request, which the advertising layer serves; the desktop build
// grants at once. InstallDesktopRewardedAdverts makes every granted video count toward today's gift box
// until an advertising layer installs its own request.
#pragma once

#include <functional>
#include <string_view>

void RequestRewardedAdvert(std::string_view placement, std::function<void()> onReward);
void InstallDesktopRewardedAdverts();
