// The interactive interstitial counter: the boards tell it of every merge and the game flow of every add.
// Both entries keep no count and ask for no advert.
#pragma once

#include "foundation/Singleton.h"

class InteractiveInterstitialVideo : public Singleton<InteractiveInterstitialVideo> {
  public:
    void OnMergeNumber() {}
    void OnAddNumber() {}
};
