// The rewarded-video gift box: today's count, the taken mark and the box's grant.
#include "meta/ADCountRewardManager.h"

#include <algorithm>
#include <ctime>

#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/PlayerData.h"
#include "meta/AdsController.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/RemoteConfigManager.h"

namespace {
// Gives the local day of the month, 1 to 31. Initialize compares it with the stored day to decide
// whether the count and the taken mark start afresh.
int DayOfMonth(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return local.tm_mday;
}
}  // namespace

// The records come first, because ReadRemote and the listeners below may lead to code that reads
// them. Until they exist TodaySeeADCount answers 0 and TodayGotAward false.
void ADCountRewardManager::Initialize() {
    _lastLaunchDay = std::make_unique<RecordInt>(KEY_LAST_LAUNCH_DAY);
    _todayCount = std::make_unique<RecordInt>(KEY_TODAY_COUNT);
    _todayGot = std::make_unique<RecordBool>(KEY_TODAY_GOT);
    const int today = DayOfMonth(Now());
    if (today != _lastLaunchDay->Value()) {
        _lastLaunchDay->SetValue(today);
        _todayCount->SetValue(0);
        _todayGot->SetValue(false);
    }
    // Without a shop table _boxData stays null, and GetReward then adds no props.
    if (ShopDataConfig* shop = ConfigManger::Instance().ShopData) _boxData = shop->GetData(BOX_OFFER_ID);
    ReadRemote();
    // RewardAdSucceed can call Initialize too, so the flag keeps a second run from adding the same
    // listeners twice, which would count one video as two.
    if (!_listening) {
        RemoteConfigManager::Instance().OnValueUpdate.push_back(
            Callback<>(this, &ADCountRewardManager::ReadRemote));
        AdsController::Instance().OnRewardCounted.push_back(
            Callback<int>(this, &ADCountRewardManager::OnRewardCounted));
        _listening = true;
    }
}

// The passed count is ignored: the box keeps its own record and adds one to it.
void ADCountRewardManager::OnRewardCounted(int) {
    RewardAdSucceed();
}

// Both listeners hold a pointer to this object, so they must leave the lists before it dies.
// HasInstance keeps the teardown from reaching for a singleton that is already gone.
ADCountRewardManager::~ADCountRewardManager() {
    if (!_listening) return;
    if (RemoteConfigManager::HasInstance()) {
        auto& listeners = RemoteConfigManager::Instance().OnValueUpdate;
        const Callback<> self(this, &ADCountRewardManager::ReadRemote);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), self), listeners.end());
    }
    if (AdsController::HasInstance()) {
        auto& listeners = AdsController::Instance().OnRewardCounted;
        const Callback<int> self(this, &ADCountRewardManager::OnRewardCounted);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), self), listeners.end());
    }
}

void ADCountRewardManager::ReadRemote() {
    const RemoteConfigManager& remote = RemoteConfigManager::Instance();
    const int needed = remote.GetValueInt(RemoteConfigKey::Ads_progressbar_maximum);
    adLimitCount = remote.GetValueInt(RemoteConfigKey::RewardedVideo_limit);
    // Only a changed box threshold is announced; a new daily limit is stored silently.
    if (needed != RewardSeeADCount) {
        RewardSeeADCount = needed;
        MessageCenter::SendMessage(MessageID::UI_UPDATE_SEEADCOUNT);
    }
}

bool ADCountRewardManager::IsADCountMax() const {
    return TodaySeeADCount() >= adLimitCount;
}

// Counts first, so both messages and the completion check see the new number.
void ADCountRewardManager::RewardAdSucceed() {
    if (!_todayCount) Initialize();
    _todayCount->SetValue(_todayCount->Value() + 1);
    MessageCenter::SendMessage(MessageID::UI_UPDATE_SEEADCOUNT);
    if (!TodayGotAward())
        MessageCenter::SendMessage(MessageID::UI_REWARD_SEEADCOUNT, _todayCount->Value(), RewardSeeADCount);
    // Equality, not "at least", reports completion once on the way up: with 5 needed, the fifth
    // video sends it and the sixth does not.
    if (_todayCount->Value() == RewardSeeADCount) GameAnalyticsManager::Instance().ProgressbarComplete();
}

// The taken mark is tested first because the count stays at or above the threshold after the box
// is taken.
EGetRewardState ADCountRewardManager::GetRewardState() const {
    if (TodayGotAward()) return EGetRewardState::HasGot;
    if (TodaySeeADCount() >= RewardSeeADCount) return EGetRewardState::CanGet;
    return EGetRewardState::CanNotGet;
}

const ShopData* ADCountRewardManager::GetRewardData() const {
    return _boxData;
}

void ADCountRewardManager::GetReward() {
    // With a threshold of 0 the state is CanGet even before the records exist, hence the separate
    // test of _todayGot.
    if (GetRewardState() != EGetRewardState::CanGet || !_todayGot) return;
    // Marked before the props are added, so a repeated call during the grant finds HasGot and
    // returns.
    _todayGot->SetValue(true);
    if (_boxData)
        PlayerData::Instance().ChangeProp(_boxData->PropItems, AnalyticsParamsStr::PropGetWay::Ads,
                                          AnalyticsParamsStr::PropGetLocation::Progressbar);
    ScreenCalls::ShowUI("RewardUI", {_boxData});
}
