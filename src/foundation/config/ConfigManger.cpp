// Loading of every configuration table at start-up and the localized lookups.
#include "foundation/config/ConfigManger.h"

#include "foundation/config/ConfigLoadTool.h"
#include "foundation/localization/MLocalizationManager.h"

namespace {
template <class T>
T* Keep(std::unique_ptr<T>& slot, std::unique_ptr<T> table) {
    slot = std::move(table);
    return slot.get();
}
}  // namespace

ConfigManger::ConfigManger() {
    AchievementData = Keep(_achievementData, std::make_unique<AchievementDataConfig>());
    ShopData = Keep(_shopData, std::make_unique<ShopDataConfig>());
    AINameData = Keep(_aiNameData, std::make_unique<AINameDataConfig>());
    RankData = Keep(_rankData, std::make_unique<RankDataConfig>());
    DailyRewardData = Keep(_dailyRewardData, std::make_unique<DailyRewardDataConfig>());
    LevelData = Keep(_levelData, std::make_unique<LevelDataConfig>());
}

void ConfigManger::Initialize() {
    LoadConfig();
    localizeManager = &MLocalizationManager::Instance();
    localizeManager->Initialize();
}

void ConfigManger::LoadConfig() {
    // Every table loads before any is replaced, so a broken file leaves the previous tables in place.
    auto achievements = ConfigLoadTool::LoadConfig<AchievementDataConfig, ::AchievementData>();
    auto shop = ConfigLoadTool::LoadConfig<ShopDataConfig, ::ShopData>();
    auto aiNames = ConfigLoadTool::LoadConfig<AINameDataConfig, ::AINameData>();
    auto ranks = ConfigLoadTool::LoadConfig<RankDataConfig, ::RankData>();
    auto daily = ConfigLoadTool::LoadConfig<DailyRewardDataConfig, ::DailyRewardData>();
    auto levels = ConfigLoadTool::LoadConfig<LevelDataConfig, ::LevelData>();
    AchievementData = Keep(_achievementData, std::move(achievements));
    ShopData = Keep(_shopData, std::move(shop));
    AINameData = Keep(_aiNameData, std::move(aiNames));
    RankData = Keep(_rankData, std::move(ranks));
    DailyRewardData = Keep(_dailyRewardData, std::move(daily));
    LevelData = Keep(_levelData, std::move(levels));
}

// Through Instance() rather than the stored pointer, so a test that replaces the localization manager
// never leaves a dangling one behind.
std::string ConfigManger::GetTextContent(int id) const {
    return MLocalizationManager::Instance().GetTextContent(id);
}

std::string ConfigManger::GetSpriteContent(int id) const {
    return MLocalizationManager::Instance().GetSpriteContent(id);
}
