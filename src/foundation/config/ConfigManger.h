// Owner of the loaded configuration tables and of the localization manager; the first manager start-up
// initialises. Until Initialize() runs the tables exist but are empty, so tests can fill them by AddData.
#pragma once

#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"

class MLocalizationManager;

class ConfigManger : public Singleton<ConfigManger> {
    friend class Singleton<ConfigManger>;

  public:
    // Loads the tables, then initialises localization. Throws ResourceError on a broken resource.
    void Initialize() override;
    // Achievements, reward bundles, rival names, rank tiers, daily rewards, levels, in that order.
    void LoadConfig();

    std::string GetTextContent(int id) const;
    // The localized sprite's resource path ("" when absent).
    std::string GetSpriteContent(int id) const;

    MLocalizationManager* localizeManager = nullptr;
    AchievementDataConfig* AchievementData = nullptr;
    ShopDataConfig* ShopData = nullptr;
    AINameDataConfig* AINameData = nullptr;
    RankDataConfig* RankData = nullptr;
    DailyRewardDataConfig* DailyRewardData = nullptr;
    LevelDataConfig* LevelData = nullptr;

  private:
    ConfigManger();
    std::unique_ptr<AchievementDataConfig> _achievementData;
    std::unique_ptr<ShopDataConfig> _shopData;
    std::unique_ptr<AINameDataConfig> _aiNameData;
    std::unique_ptr<RankDataConfig> _rankData;
    std::unique_ptr<DailyRewardDataConfig> _dailyRewardData;
    std::unique_ptr<LevelDataConfig> _levelData;
};
