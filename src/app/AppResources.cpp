// Start-up loading of tables, texts and remote defaults, reported on stdout; a broken resource ends the run.
#include "app/AppResources.h"

#include <cstdio>
#include <string>

#include "app/AppStart.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "meta/RemoteConfigManager.h"

namespace {
template <class Table>
void PrintTable(const Table* table) {
    std::string file = ConfigLoadTool::ConfigFile(Table::RecordType::TypeName);
    std::printf("loaded %s: %zu records\n", file.c_str(), table->Count());
}
}  // namespace

int LoadGameResources(const AppOptions& options) {
    Resources::SetRoot(ResolveResourceDir(options));
    try {
        MLocalizationManager::Instance().ForceDeviceLanguage(options.lang);
        ConfigManger& config = ConfigManger::Instance();
        config.Initialize();
        RemoteConfigManager::Instance().Initialize();

        PrintTable(config.AchievementData);
        PrintTable(config.ShopData);
        PrintTable(config.AINameData);
        PrintTable(config.RankData);
        PrintTable(config.DailyRewardData);
        PrintTable(config.LevelData);
        const MLocalizationManager& loc = *config.localizeManager;
        std::printf("loaded Localization/text_config.json: %zu texts in %zu languages (current: %s)\n",
                    loc.TextCount(), loc.GetLanguageConfig().LanguageList.size(),
                    loc.CurLanguageName().c_str());
        std::printf("loaded Localization/sprite_config.json: %zu sprites\n", loc.SpriteCount());
        std::fflush(stdout);
    } catch (const ResourceError& e) {
        std::fprintf(stderr, "tenfold: %s\n", e.what());
        return 2;
    }
    return 0;
}
