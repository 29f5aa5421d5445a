// The interstitial gate and the rewarded-button registry. Only the gate's entry is built: game flow asks it
// for an interstitial at a placement, and it hands every request to the interstitial player, with no
// cool-down or readiness check. The desktop build has no advertising service and so no player.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "foundation/Singleton.h"

class AdsController : public Singleton<AdsController> {
    friend class Singleton<AdsController>;

  public:
    // What shows an interstitial for a placement.
    class InterstitialPlayer {
      public:
        virtual ~InterstitialPlayer() = default;
        virtual void ShowInterstitial(std::string_view placement) = 0;
    };

    void ShowInterstitialVideoAd(std::string_view placement) {
        if (_player) _player->ShowInterstitial(placement);
    }
    // Null: no interstitials are shown.
    void SetInterstitialPlayer(std::unique_ptr<InterstitialPlayer> player) { _player = std::move(player); }

  private:
    AdsController() = default;
    std::unique_ptr<InterstitialPlayer> _player;
};
