// The advertising facade over the native bridge: the banner, readiness, the interstitial and the rewarded
// advert of a placement, and the two notifications the rest of the game follows (a rewarded advert watched,
// with its placement; an interstitial closed). While an advert covers the game the app's pause handling is
// switched off.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Singleton.h"

class GameADManager : public Singleton<GameADManager> {
    friend class Singleton<GameADManager>;

  public:
    // "initAdSDK" at start-up.
    void Initialize() override;

    // Unless the tutorial's guide screen is open.
    void ShowBanner();
    void HideBanner();

    bool HasAwardVideoAD(std::string_view placement);
    bool HasInterstitialAD(std::string_view placement);
    // Without a native advertising service the advert counts as watched at once. Otherwise hint 4104 when
    // none is ready, else the advert plays and the watched notification follows when it ends.
    void PlayAwardVideo(std::string_view placement);
    void ShowInterstitialVideoAd(std::string_view placement);
    const std::string& CurShowRewardVideoScene() const { return curShowRewardVideoScene; }

    // The bridge's answers.
    void OnRewardVideoFinish();
    void OnInterstitialClose();

    // Listeners by owner: adding again under the same owner replaces the earlier one.
    using WatchedFn = std::function<void(const std::string& placement)>;
    void AddWatchedListener(const void* owner, WatchedFn fn);
    void RemoveWatchedListener(const void* owner);
    bool HasWatchedListener(const void* owner) const;
    void AddInterstitialClosedListener(const void* owner, std::function<void()> fn);
    void RemoveInterstitialClosedListener(const void* owner);

    static constexpr int NO_VIDEO_TEXT_ID = 4104;

  private:
    GameADManager() = default;
    void RaiseWatched(const std::string& placement);
    static void SetPauseHandling(bool valid);

    std::string curShowRewardVideoScene;
    std::vector<std::pair<const void*, WatchedFn>> _watched;
    std::vector<std::pair<const void*, std::function<void()>>> _interstitialClosed;
};
