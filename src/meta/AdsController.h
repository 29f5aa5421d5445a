// The interstitial gate and the rewarded buttons. Game flow asks the gate for an interstitial at a
// placement: at most one a minute after the last one closed, and only when one is ready, announced by the
// short "ShowADUI" notice. A screen registers its advert button with a placement and a reward
// (RegisterBtn); a press plays the rewarded advert unless today's allowance ("RewardedVideo_limit", counted
// by the local calendar day) is used up, and the reward runs one frame after the advert was watched. Every
// watched advert counts for today; the reward box follows the count through OnRewardCounted.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"
#include "gameplay/screen/DialogKit.h"

class UIButton;
namespace engine {
class Node;
}  // namespace engine

// One registered rewarded button.
class RewardBtnInfo : public RewardButton {
  public:
    RewardBtnInfo(UIButton* button, std::function<void()> reward, std::string placement);
    ~RewardBtnInfo() override;
    RewardBtnInfo(const RewardBtnInfo&) = delete;
    RewardBtnInfo& operator=(const RewardBtnInfo&) = delete;

    // Reports the button shown (analytics) and shows it when a rewarded advert is at hand.
    void Show() override;
    void Close() override;
    const std::string& Placement() const override { return scene; }
    UIButton* Button() const { return btn; }
    bool WaitsForAdvert() const;

    // The press: the daily allowance, then the advert.
    void OnClick();
    // Called while the button still stands, before the registry lets it go.
    void Release();

  private:
    void OnWatched(const std::string& placement);

    UIButton* btn;
    engine::Node* gameObject;
    std::string scene;
    std::function<void()> rewardAction;
    int _clickListener = 0;
};

// The registered buttons by button; registering a button again keeps its first entry.
class RewardBtnHandler {
  public:
    RewardBtnInfo* Register(UIButton* button, std::function<void()> reward, std::string_view placement);
    // buttonStands: false when the button may already be gone (its screen torn down).
    void Remove(UIButton* button, bool buttonStands = true);
    RewardBtnInfo* Find(UIButton* button) const;
    size_t Count() const { return _buttons.size(); }

  private:
    std::map<UIButton*, std::unique_ptr<RewardBtnInfo>> _buttons;
};

class AdsController : public Singleton<AdsController> {
    friend class Singleton<AdsController>;

  public:
    // Hands the dialogs' advert buttons to this registry and follows the interstitials' closing.
    void Initialize() override;
    ~AdsController() override;

    // The gate (above).
    void ShowInterstitialVideoAd(std::string_view placement);
    float LastInterstitialTime() const { return lastInterstitialTime; }
    int InterstitialShownCount() const { return _shownCount; }
    static constexpr float INTERSTITIAL_GAP = 60.0f;

    RewardBtnInfo* RegisterBtn(UIButton* button, std::function<void()> reward, std::string_view placement);
    void RemoveBtn(UIButton* button, bool buttonStands = true);
    RewardBtnHandler& Buttons() { return _buttons; }

    // Rewarded adverts watched today (local calendar day: the count starts again after midnight, also
    // while the game runs), the allowance and whether it is used up.
    int TodayRewardedCount();
    int RewardedLimit() const;
    bool IsRewardedLimitReached();
    // One watched advert for today; then the listeners hear it with the new count.
    void CountRewardWatched();
    std::vector<Callback<int>> OnRewardCounted;
    static constexpr int LIMIT_TEXT_ID = 2031;

    // The wall clock the calendar day is read from (tests set their own).
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    void SetClock(Clock clock) { _clock = std::move(clock); }
    // The local calendar day of a moment as yyyymmdd.
    static int LocalDay(std::chrono::system_clock::time_point when);

    // Tests of the game flow record the placements asked for instead of running the gate.
    using InterstitialRecorder = std::function<void(std::string_view placement)>;
    void SetInterstitialRecorder(InterstitialRecorder recorder) { _recorder = std::move(recorder); }

  private:
    AdsController();
    void RollDay();
    void OnInterstitialClosed();

    RewardBtnHandler _buttons;
    float lastInterstitialTime = -61.0f;
    int _shownCount = 0;
    RecordInt _rewardedDay;    // yyyymmdd of the count below
    RecordInt _rewardedToday;  // rewarded adverts watched that day
    Clock _clock;
    InterstitialRecorder _recorder;
};
