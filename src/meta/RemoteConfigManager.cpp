// Built-in defaults of the remote configuration and the offer amounts they set in the reward bundles.
#include "meta/RemoteConfigManager.h"

#include <algorithm>

#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "meta/InteractiveInterstitialVideo.h"
#include "meta/RemoteConfigSDK.h"

// Holds a default for each known remote key, answers reads with the remote value when there is
// one, and writes the offer amounts into the shop rows. The defaults are built here, so
// GetValueInt works before Initialize. Initialize subscribes to the SDK and hands it the defaults,
// at once or when it becomes ready. Each remote update then tells the listeners and sets the offer
// amounts again.
RemoteConfigManager::RemoteConfigManager() {
    BuildDefaults();
}

// The SDK's lists hold callbacks that point at this object, so they are taken out before it goes.
// If the SDK is already gone there is nothing to clean up.
RemoteConfigManager::~RemoteConfigManager() {
    if (!RemoteConfigSDK::HasInstance()) return;
    RemoteConfigSDK& sdk = RemoteConfigSDK::Instance();
    const Callback<> updated(this, &RemoteConfigManager::OnRemoteValuesUpdated);
    std::erase(sdk.OnValueUpdate, updated);
    std::erase(sdk.OnInitialize, Callback<>(this, &RemoteConfigManager::HandDefaults));
}

void RemoteConfigManager::Initialize() {
    BuildDefaults();
    // Writes into loaded shop data, so the configuration tables must be loaded before Initialize
    // runs.
    ApplyOfferAmounts();
    InteractiveInterstitialVideo::Instance().Initialize();
    RemoteConfigSDK& sdk = RemoteConfigSDK::Instance();
    const Callback<> updated(this, &RemoteConfigManager::OnRemoteValuesUpdated);
    // The search keeps a second Initialize from subscribing twice.
    if (std::find(sdk.OnValueUpdate.begin(), sdk.OnValueUpdate.end(), updated) == sdk.OnValueUpdate.end())
        sdk.OnValueUpdate.push_back(updated);
    if (sdk.IsInitialized())
        HandDefaults();
    else
        sdk.OnInitialize.push_back(Callback<>(this, &RemoteConfigManager::HandDefaults));
}

void RemoteConfigManager::HandDefaults() {
    RemoteConfigSDK::Instance().SetDefaults(_defaults);
}

// This table is also the list of valid keys: GetValueInt refuses a key that has no entry here,
// even if the SDK has a value for it.
void RemoteConfigManager::BuildDefaults() {
    _defaults = {
        {std::string(RemoteConfigKey::Player_InterstitialCD_minimum), 120},
        {std::string(RemoteConfigKey::Player_TimeIncrease), 2},
        {std::string(RemoteConfigKey::Player_Extratime_maximum), 60},
        {std::string(RemoteConfigKey::Ads_progressbar_maximum), 5},
        {std::string(RemoteConfigKey::RewardedVideo_limit), 5},
        {std::string(RemoteConfigKey::RewardedVideoGiftAmount_hint), 3},
        {std::string(RemoteConfigKey::RewardedVideoGiftAmount_undo), 3},
        {std::string(RemoteConfigKey::RewardedVideoGiftAmount_bomb), 1},
        {std::string(RemoteConfigKey::RewardedVideoGiftAmount_swap), 2},
        {std::string(RemoteConfigKey::Difficulty_controller), 2},
        {std::string(RemoteConfigKey::Increase_controller), 2},
        {std::string(RemoteConfigKey::hints_bounce), 15},
    };
}

int RemoteConfigManager::GetValueInt(std::string_view key) const {
    auto it = _defaults.find(key);
    if (it == _defaults.end()) {
        MDebug::LogError("[RemoteConfigManager.GetValueInt] unknown key: " + std::string(key));
        return 0;
    }
    if (RemoteConfigSDK::HasInstance() && RemoteConfigSDK::Instance().IsInitialized()) {
        const auto remote = static_cast<int>(RemoteConfigSDK::Instance().GetValueLong(key));
        // Zero counts as "no remote value", so a remote 0 cannot switch a setting off: for
        // hints_bounce a remote 20 gives 20, while a remote 0 gives the default 15.
        if (remote != 0) return remote;
    }
    return it->second;
}

void RemoteConfigManager::OnRemoteValuesUpdated() {
    // A copy, so a listener may change OnValueUpdate while it runs. The shop rows are updated
    // after the loop, so a listener reading them here still sees the earlier amounts.
    std::vector<Callback<>> listeners = OnValueUpdate;
    for (const auto& l : listeners)
        if (l) l();
    ApplyOfferAmounts();
}

void RemoteConfigManager::ApplyOfferAmounts() {
    ShopDataConfig* shop = ConfigManger::Instance().ShopData;
    for (const OfferRows& offer : kOfferRows) {
        int amount = GetValueInt(offer.key);
        for (uint32_t id : offer.rows) {
            ::ShopData* row = shop->GetData(id);
            if (!row || !row->PropItems || row->PropItems->empty()) {
                MDebug::LogError("[RemoteConfigManager] offer row " + std::to_string(id) +
                                 " has no prop item");
                continue;
            }
            // Only the first item of the bundle is changed. The amount is set rather than added,
            // so running this after each update is harmless; a row that is missing or empty is
            // logged and the rest are still set.
            row->PropItems->front().num = amount;
        }
    }
}
