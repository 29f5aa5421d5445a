// The interactive interstitial counter: told of every merge and every add. Advert placement comes later.
#pragma once

#include "foundation/Singleton.h"

class InteractiveInterstitialVideo : public Singleton<InteractiveInterstitialVideo> {
  public:
    void OnMergeNumber() {}
    void OnAddNumber() {}
};
