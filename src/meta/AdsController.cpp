// The interstitial gate, the rewarded-button registry and today's rewarded-advert count.
#include "meta/AdsController.h"

#include <ctime>

#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "meta/GameADManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/RemoteConfigManager.h"

// ---- RewardBtnInfo

RewardBtnInfo::RewardBtnInfo(UIButton* button, std::function<void()> reward, std::string placement)
    : btn(button), gameObject(button->node()), scene(std::move(placement)), rewardAction(std::move(reward)) {
    // The callback captures this, so the listener must be removed before this object goes while
    // the button stands; the returned number is kept for Release.
    _clickListener = btn->onClick.AddListener([this] { OnClick(); });
}

// Leaves the button alone, as it may be gone by now. The advert listener captured this object and
// must not outlive it.
RewardBtnInfo::~RewardBtnInfo() {
    if (GameADManager::HasInstance()) GameADManager::Instance().RemoveWatchedListener(this);
}

// The number is zeroed after use, so a second call does nothing.
void RewardBtnInfo::Release() {
    if (_clickListener) btn->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

// The analytics report goes out before availability is known, so it is sent even when the button
// then stays hidden for want of an advert.
void RewardBtnInfo::Show() {
    GameAnalyticsManager::Instance().RewardButton("onRVButtonShow", scene);
    gameObject->SetActive(GameADManager::Instance().HasAwardVideoAD(scene));
}

void RewardBtnInfo::Close() {
    gameObject->SetActive(false);
}

bool RewardBtnInfo::WaitsForAdvert() const {
    return GameADManager::Instance().HasWatchedListener(this);
}

void RewardBtnInfo::OnClick() {
    AdsController& ads = AdsController::Instance();
    // Checked before the click is reported, so presses beyond the allowance show the hint and
    // leave no click event.
    if (ads.IsRewardedLimitReached()) {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(AdsController::LIMIT_TEXT_ID));
        return;
    }
    GameAnalyticsManager::Instance().RewardButton("onRVButtonClick", scene);
    GameADManager& adverts = GameADManager::Instance();
    // Listens before the advert starts, so that an answer given during the play call is heard too.
    adverts.AddWatchedListener(this, [this](const std::string& placement) { OnWatched(placement); });
    adverts.PlayAwardVideo(scene);
}

void RewardBtnInfo::OnWatched(const std::string& placement) {
    // Removed before the placement is compared: one press hears one answer, and an answer for
    // another placement ends the wait without a reward.
    GameADManager::Instance().RemoveWatchedListener(this);
    if (placement != scene) return;
    // The reward runs a frame later, when the advert's own answers are done; the button's dialog may close
    // on the way, so the step keeps its own copy of the reward.
    Scheduler::Instance().AddFrame(1, false, OnScheduler(this, "RewardAfterAdvert", [reward = rewardAction] {
                                       // The reward comes before the count, so listeners of
                                       // OnRewardCounted run when it has been given. The video
                                       // counts even if no reward was supplied.
                                       if (reward) reward();
                                       AdsController::Instance().CountRewardWatched();
                                   }));
}

// ---- RewardBtnHandler

RewardBtnInfo* RewardBtnHandler::Register(UIButton* button, std::function<void()> reward,
                                          std::string_view placement) {
    if (!button) return nullptr;
    // The lookup creates an empty slot for a new button. For a known one the slot is full, and the
    // new reward and placement are dropped. The registry owns the entry, so the returned pointer
    // is good until Remove.
    auto& slot = _buttons[button];
    if (!slot) slot = std::make_unique<RewardBtnInfo>(button, std::move(reward), std::string(placement));
    return slot.get();
}

// The button's address serves as a plain key here, so the lookup works even for a button that no
// longer exists.
void RewardBtnHandler::Remove(UIButton* button, bool buttonStands) {
    auto it = _buttons.find(button);
    if (it == _buttons.end()) return;
    // Release calls into the button, which is allowed only while it stands. Erasing the entry then
    // also drops any advert listener.
    if (buttonStands) it->second->Release();
    _buttons.erase(it);
}

RewardBtnInfo* RewardBtnHandler::Find(UIButton* button) const {
    auto it = _buttons.find(button);
    return it == _buttons.end() ? nullptr : it->second.get();
}

// ---- AdsController

AdsController::AdsController()
    : _rewardedDay("AdsController_RewardedDay", 0), _rewardedToday("AdsController_RewardedToday", 0) {}

AdsController::~AdsController() {
    if (GameADManager::HasInstance()) GameADManager::Instance().RemoveInterstitialClosedListener(this);
}

void AdsController::Initialize() {
    DialogAdverts::Register = [](UIButton* button, std::function<void()> reward, std::string_view placement) {
        return static_cast<RewardButton*>(
            AdsController::Instance().RegisterBtn(button, std::move(reward), placement));
    };
    DialogAdverts::Remove = [](UIButton* button, bool buttonStands) {
        // A dialog may close after this controller is gone; there is no registry left to clean
        // then.
        if (AdsController::HasInstance()) AdsController::Instance().RemoveBtn(button, buttonStands);
    };
    GameADManager::Instance().AddInterstitialClosedListener(this, [this] { OnInterstitialClosed(); });
    RollDay();
}

// A request can end quietly at the recorder, the time gap or a missing advert; the last two are
// logged.
void AdsController::ShowInterstitialVideoAd(std::string_view placement) {
    if (_recorder) {
        _recorder(placement);
        return;
    }
    const std::string name(placement);
    // The start value of -61 lets the first interstitial through at time 0, as 61 is more than 60.
    // After one closed at 100, a request at 160 is still refused and one at 161 passes.
    if (engine::Time::time() - lastInterstitialTime <= INTERSTITIAL_GAP) {
        MDebug::Log("interstitial " + name + ": too soon after the last one");
        return;
    }
    GameADManager& adverts = GameADManager::Instance();
    if (!adverts.HasInterstitialAD(placement)) {
        MDebug::Log("interstitial " + name + ": none ready");
        return;
    }
    // Handed to the notice to be run from there, so it holds the name as its own string: the
    // placement view may not last that long. The shown count rises only when this step runs.
    std::function<void()> show = [name] {
        GameADManager::Instance().ShowInterstitialVideoAd(name);
        ++AdsController::Instance()._shownCount;
    };
    ScreenCalls::ShowUI("ShowADUI", {show});
}

void AdsController::OnInterstitialClosed() {
    // The gap is measured from the closing, so time spent watching doesn't use it up.
    lastInterstitialTime = engine::Time::time();
}

RewardBtnInfo* AdsController::RegisterBtn(UIButton* button, std::function<void()> reward,
                                          std::string_view placement) {
    return _buttons.Register(button, std::move(reward), placement);
}

void AdsController::RemoveBtn(UIButton* button, bool buttonStands) {
    _buttons.Remove(button, buttonStands);
}

int AdsController::LocalDay(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 has 124, 2 and 5, giving 20240000 +
    // 300 + 5 = 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void AdsController::RollDay() {
    const int today = LocalDay(_clock ? _clock() : std::chrono::system_clock::now());
    // Any different day resets the count, also an earlier one after the clock was set back.
    if (_rewardedDay.Value() == today) return;
    _rewardedDay.SetValue(today);
    _rewardedToday.SetValue(0);
}

// Not const, because asking after midnight first starts the new day.
int AdsController::TodayRewardedCount() {
    RollDay();
    return _rewardedToday.Value();
}

int AdsController::RewardedLimit() const {
    return RemoteConfigManager::Instance().GetValueInt(RemoteConfigKey::RewardedVideo_limit);
}

bool AdsController::IsRewardedLimitReached() {
    // With a limit of 5 the fifth video is still allowed at a count of 4; at 5 the press is
    // refused. A limit of 0 refuses them all.
    return TodayRewardedCount() >= RewardedLimit();
}

void AdsController::CountRewardWatched() {
    // Rolls first, so a video finished after midnight becomes the new day's first instead of being
    // added to yesterday's count.
    RollDay();
    _rewardedToday.SetValue(_rewardedToday.Value() + 1);
    const int count = _rewardedToday.Value();
    // Calls go through a copy, so a listener may add or remove entries in OnRewardCounted without
    // upsetting the loop; such changes take effect with the next video.
    std::vector<Callback<int>> listeners = OnRewardCounted;
    for (const auto& l : listeners)
        if (l) l(count);
}
