// The interstitial gate and the rewarded-button registry. Only the gate's entry is here so far: game flow
// asks it for an interstitial at a placement; the gate itself (cool-down, readiness, notice) comes with
// the advertising screens. Until then it remembers the requests.
#pragma once

#include <string>
#include <string_view>

#include "foundation/Singleton.h"

class AdsController : public Singleton<AdsController> {
    friend class Singleton<AdsController>;

  public:
    void ShowInterstitialVideoAd(std::string_view placement) {
        LastInterstitialPlacement.assign(placement);
        ++InterstitialRequests;
    }

    std::string LastInterstitialPlacement;
    int InterstitialRequests = 0;

  private:
    AdsController() = default;
};
