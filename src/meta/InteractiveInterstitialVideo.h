// The interstitial offered when the player asks for more numbers. A counter rises by one every second from
// start-up on, whatever the game is doing; every merge earns the player reduceTime seconds more, up to
// maxReduceTime. When the player adds numbers and the counter, less the earned seconds, has reached
// showADTime, both start again from 0 and the interstitial gate is asked for "interactive_ads". Both values
// are kept in the store, so the count goes on across restarts; the three limits are remote values.
#pragma once

#include "foundation/PrefsValue.h"
#include "foundation/Singleton.h"

class InteractiveInterstitialVideo : public Singleton<InteractiveInterstitialVideo> {
    friend class Singleton<InteractiveInterstitialVideo>;

  public:
    // Reads the limits, follows their updates and starts the one-second counter.
    void Initialize() override;
    ~InteractiveInterstitialVideo() override;

    void OnMergeNumber();
    void OnAddNumber();
    // The counter's one-second step.
    void Tick();
    void ReadLimits();

    int ShowADTimer() const { return showADTimer.GetValue(); }
    int ReduceTimer() const { return reduceTimer.GetValue(); }
    int showADTime = 120;
    int reduceTime = 2;
    int maxReduceTime = 60;
    static constexpr const char* PLACEMENT = "interactive_ads";

  private:
    InteractiveInterstitialVideo();
    PrefsInt showADTimer;
    PrefsInt reduceTimer;
    bool _started = false;
};
