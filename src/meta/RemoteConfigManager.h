// Remotely tunable integers with built-in defaults. Until the remote values are fetched (RemoteConfigSDK)
// every read answers the built-in default; afterwards the fetched value, where a fetched 0 (or no value)
// still reads as the default. When values change the subscribers hear it and the offer amounts are written
// into the reward bundles again.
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
    // Every key above; all of them hold integers.
    static constexpr std::string_view All[] = {
        Player_InterstitialCD_minimum, Player_TimeIncrease,          Player_Extratime_maximum,
        Ads_progressbar_maximum,       RewardedVideo_limit,          RewardedVideoGiftAmount_hint,
        RewardedVideoGiftAmount_undo,  RewardedVideoGiftAmount_bomb, RewardedVideoGiftAmount_swap,
        Difficulty_controller,         Increase_controller,          hints_bounce};
};

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
    friend class Singleton<RemoteConfigManager>;

  public:
    // Builds the defaults, writes the offer amounts into the reward-bundle rows and follows the fetched
    // values of RemoteConfigSDK.
    void Initialize() override;
    ~RemoteConfigManager() override;
    // The value of a key (above). An unknown key logs an error and gives 0.
    int GetValueInt(std::string_view key) const;
    const std::map<std::string, int, std::less<>>& Defaults() const { return _defaults; }

    // Run when fetched values arrive: subscribers hear it, then the offer amounts are written again from
    // the new values.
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
    void HandDefaults();
    void ApplyOfferAmounts();

    std::map<std::string, int, std::less<>> _defaults;
};
