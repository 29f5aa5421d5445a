// Remotely tunable integers with built-in defaults. No fetched values are kept: every read answers the
// built-in default. OnRemoteValuesUpdated() tells the subscribers that values changed and writes the offer
// amounts into the reward bundles again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"

struct RemoteConfigKey {
    static constexpr std::string_view Player_InterstitialCD_minimum = "Player_InterstitialCD_minimum";
    static constexpr std::string_view Player_TimeIncrease = "Player_TimeIncrease";
    static constexpr std::string_view Player_Extratime_maximum = "Player_Extratime_maximum";
    static constexpr std::string_view Ads_progressbar_maximum = "Ads_progressbar_maximum";
    static constexpr std::string_view RewardedVideo_limit = "RewardedVideo_limit";
    static constexpr std::string_view RewardedVideoGiftAmount_hint = "RewardedVideoGiftAmount_hint";
    static constexpr std::string_view RewardedVideoGiftAmount_undo = "RewardedVideoGiftAmount_undo";
    static constexpr std::string_view RewardedVideoGiftAmount_bomb = "RewardedVideoGiftAmount_bomb";
    static constexpr std::string_view RewardedVideoGiftAmount_swap = "RewardedVideoGiftAmount_swap";
    static constexpr std::string_view Difficulty_controller = "Difficulty_controller";
    static constexpr std::string_view Increase_controller = "Increase_controller";
    static constexpr std::string_view hints_bounce = "hints_bounce";
};

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
    friend class Singleton<RemoteConfigManager>;

  public:
    // Builds the defaults and writes the offer amounts into the reward-bundle rows.
    void Initialize() override;
    // The value of a key: its built-in default. An unknown key logs an error and gives 0.
    int GetValueInt(std::string_view key) const;
    const std::map<std::string, int, std::less<>>& Defaults() const { return _defaults; }

    // The bridge calls this when fetched values arrive: subscribers hear it, then the offer amounts are
    // written again from the new values.
    void OnRemoteValuesUpdated();
    std::vector<Callback<>> OnValueUpdate;

    // The reward-bundle rows whose first item's amount follows each offer key.
    struct OfferRows {
        std::string_view key;
        uint32_t rows[2];
    };
    static constexpr OfferRows kOfferRows[] = {
        {RemoteConfigKey::RewardedVideoGiftAmount_hint, {13, 25}},
        {RemoteConfigKey::RewardedVideoGiftAmount_undo, {15, 27}},
        {RemoteConfigKey::RewardedVideoGiftAmount_bomb, {14, 26}},
        {RemoteConfigKey::RewardedVideoGiftAmount_swap, {48, 49}},
    };

  private:
    // The defaults hold from construction, so reads before start-up's Initialize() already answer them.
    RemoteConfigManager();
    void BuildDefaults();
    void ApplyOfferAmounts();

    std::map<std::string, int, std::less<>> _defaults;
};
