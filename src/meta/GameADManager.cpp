// The advertising facade: readiness, playing, and the notifications raised when an advert ends.
#include "meta/GameADManager.h"

#include <algorithm>

#include "foundation/CommonFunction.h"
#include "foundation/LifecycleManager.h"
#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/UIManager.h"
#include "meta/OverseaSdkTools.h"

// Passes advert requests to the native bridge and turns the bridge's end-of-advert calls into
// listener notifications. A rewarded request goes through a service check and a readiness check
// before its placement is stored and pause handling is switched off. OnRewardVideoFinish later
// switches pause handling back on and gives the stored placement to the watched listeners. An
// interstitial takes a similar path, with no checks here and no placement in its closing
// notification.
void GameADManager::Initialize() {
    OverseaSdkTools::Instance().InitAdSDK();
}

void GameADManager::ShowBanner() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsUIOpened("GuideUI")) return;
    OverseaSdkTools::Instance().ShowBannerAd(0);
}

void GameADManager::HideBanner() {
    OverseaSdkTools::Instance().HideBanner();
}

bool GameADManager::HasAwardVideoAD(std::string_view) {
    return OverseaSdkTools::Instance().HasRewardVideoAd();
}

bool GameADManager::HasInterstitialAD(std::string_view) {
    return OverseaSdkTools::Instance().HasInterstitialAd();
}

void GameADManager::SetPauseHandling(bool valid) {
    if (LifecycleManager* life = LifecycleManager::Instance()) life->SetValidate(valid);
}

void GameADManager::PlayAwardVideo(std::string_view placement) {
    OverseaSdkTools& sdk = OverseaSdkTools::Instance();
    // The desktop grant runs the listeners inside this call and touches neither the stored
    // placement nor pause handling, so a listener has to be added before the advert is asked for.
    if (!sdk.HasAdvertService()) {
        MDebug::Log("rewarded advert " + std::string(placement) + ": granted at once on the desktop");
        RaiseWatched(std::string(placement));
        return;
    }
    if (!HasAwardVideoAD(placement)) {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(NO_VIDEO_TEXT_ID));
        return;
    }
    // The bridge's finish call carries no placement, so it is stored before the advert starts.
    curShowRewardVideoScene = std::string(placement);
    SetPauseHandling(false);
    sdk.ShowRewardVideoAd(placement);
}

void GameADManager::ShowInterstitialVideoAd(std::string_view placement) {
    SetPauseHandling(false);
    OverseaSdkTools::Instance().ShowInterstitialAd(placement);
}

void GameADManager::OnRewardVideoFinish() {
    // Restored before the listeners run: one that starts another advert switches it off again, and
    // nothing here overrides that afterwards.
    SetPauseHandling(true);
    RaiseWatched(curShowRewardVideoScene);
}

void GameADManager::OnInterstitialClose() {
    SetPauseHandling(true);
    auto listeners = _interstitialClosed;
    for (auto& [owner, fn] : listeners)
        if (fn) fn();
}

void GameADManager::RaiseWatched(const std::string& placement) {
    // A listener may take itself off (every rewarded button does): run a copy.
    auto listeners = _watched;
    // The check reads the live list, so an owner removed by an earlier listener in this round is
    // skipped; a new owner added meanwhile waits for the next advert.
    for (auto& [owner, fn] : listeners)
        if (fn && HasWatchedListener(owner)) fn(placement);
}

void GameADManager::AddWatchedListener(const void* owner, WatchedFn fn) {
    // Removing first keeps one entry per owner; a replaced listener moves to the end of the
    // calling order.
    RemoveWatchedListener(owner);
    _watched.emplace_back(owner, std::move(fn));
}

void GameADManager::RemoveWatchedListener(const void* owner) {
    std::erase_if(_watched, [owner](const auto& l) { return l.first == owner; });
}

bool GameADManager::HasWatchedListener(const void* owner) const {
    return std::any_of(_watched.begin(), _watched.end(), [owner](const auto& l) { return l.first == owner; });
}

void GameADManager::AddInterstitialClosedListener(const void* owner, std::function<void()> fn) {
    RemoveInterstitialClosedListener(owner);
    _interstitialClosed.emplace_back(owner, std::move(fn));
}

void GameADManager::RemoveInterstitialClosedListener(const void* owner) {
    std::erase_if(_interstitialClosed, [owner](const auto& l) { return l.first == owner; });
}
