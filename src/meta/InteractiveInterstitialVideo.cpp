// The interactive interstitial's counters and its offer on adding numbers.
#include "meta/InteractiveInterstitialVideo.h"

#include <algorithm>

#include "foundation/Scheduler.h"
#include "meta/AdsController.h"
#include "meta/RemoteConfigManager.h"

InteractiveInterstitialVideo::InteractiveInterstitialVideo()
    : showADTimer("InteractiveVideo_showADTimer", 0), reduceTimer("InteractiveVideo_reduceTimer", 0) {}

// HasInstance is asked first because the remote config may already be gone at shutdown.
InteractiveInterstitialVideo::~InteractiveInterstitialVideo() {
    if (!RemoteConfigManager::HasInstance()) return;
    std::erase(RemoteConfigManager::Instance().OnValueUpdate,
               Callback<>(this, &InteractiveInterstitialVideo::ReadLimits));
}

// May be called again: the limits are reread, the listener is searched for before it is added, and
// _started keeps a second timer from doubling the count.
void InteractiveInterstitialVideo::Initialize() {
    ReadLimits();
    auto& listeners = RemoteConfigManager::Instance().OnValueUpdate;
    const Callback<> update(this, &InteractiveInterstitialVideo::ReadLimits);
    if (std::find(listeners.begin(), listeners.end(), update) == listeners.end()) listeners.push_back(update);
    if (_started) return;
    _started = true;
    Scheduler::Instance().AddTimer(1.0f, true, OnScheduler(this, &InteractiveInterstitialVideo::Tick));
}

void InteractiveInterstitialVideo::ReadLimits() {
    const RemoteConfigManager& remote = RemoteConfigManager::Instance();
    showADTime = remote.GetValueInt(RemoteConfigKey::Player_InterstitialCD_minimum);
    reduceTime = remote.GetValueInt(RemoteConfigKey::Player_TimeIncrease);
    maxReduceTime = remote.GetValueInt(RemoteConfigKey::Player_Extratime_maximum);
}

void InteractiveInterstitialVideo::Tick() {
    showADTimer.ChangeValue(1);
}

// With reduceTime 2 and maxReduceTime 60, a merge at 59 stores 60, not 61. If an update lowers the
// maximum below the stored value, the next merge brings it down.
void InteractiveInterstitialVideo::OnMergeNumber() {
    reduceTimer.SetValue(std::min(reduceTimer.GetValue() + reduceTime, maxReduceTime));
}

// With showADTime 120 and 40 earned seconds, a counter of 150 gives 110 and nothing happens; at
// 160 the advert is requested. Both counters restart before the request, whatever comes of it.
void InteractiveInterstitialVideo::OnAddNumber() {
    if (showADTimer.GetValue() - reduceTimer.GetValue() < showADTime) return;
    showADTimer.SetValue(0);
    reduceTimer.SetValue(0);
    AdsController::Instance().ShowInterstitialVideoAd(PLACEMENT);
}
