// Start-up loading of tables, texts and remote defaults, reported in the verbose log; a broken resource ends
// the run.
#include "app/AppResources.h"

#include <cstdio>
#include <string>

#include "app/AppStart.h"
#include "engine/platform/Log.h"
#include "foundation/LanguageSetting.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "meta/RemoteConfigManager.h"

namespace {
// Table has to offer Count() and a RecordType with a TypeName, from which the file name is
// derived. The line is logged at Info level, so it shows only with --verbose.
template <class Table>
void PrintTable(const Table* table) {
    std::string file = ConfigLoadTool::ConfigFile(Table::RecordType::TypeName);
    engine::Log::Info("loaded " + file + ": " + std::to_string(table->Count()) + " records");
}
}  // namespace

int LoadGameResources(const AppOptions& options) {
    const ResourceLocation where = ResolveResources(options);
    // Happens only without --resource-dir, when no candidate folder matched; a folder named by the
    // option is taken unchecked and fails later, while loading.
    if (where.resources.empty()) {
        std::fprintf(stderr, "tenfold: no game resources found (looked in %s); use --resource-dir DIR\n",
                     where.tried.c_str());
        return 2;
    }
    // The root is shared by the whole process. GameContext remembers the earlier one when it is
    // built and puts it back when it is destroyed.
    Resources::SetRoot(where.resources);
    engine::Log::Info("resource folder: " + where.resources);
    if (!where.sounds.empty()) {
        Resources::SetSoundRoot(where.sounds);
        engine::Log::Info("sound folder: " + where.sounds);
    } else {
        // Missing sounds do not stop the start, but they are logged as an error, so the player is
        // told even without --verbose.
        engine::Log::Error("no generated sounds found next to " + where.resources +
                           "; the game plays silent");
    }
    try {
        // --lang names the language of this run; without it the player's stored choice holds.
        LanguageSetting::ApplyAtStart(options.lang);
        ConfigManger& config = ConfigManger::Instance();
        // Has to come before the PrintTable calls and the localization summary, which go through
        // the pointers held by config.
        config.Initialize();
        RemoteConfigManager::Instance().Initialize();

        PrintTable(config.AchievementData);
        PrintTable(config.ShopData);
        PrintTable(config.AINameData);
        PrintTable(config.RankData);
        PrintTable(config.DailyRewardData);
        PrintTable(config.LevelData);
        const MLocalizationManager& loc = *config.localizeManager;
        engine::Log::Info("loaded Localization/text_config.json: " + std::to_string(loc.TextCount()) +
                          " texts in " + std::to_string(loc.GetLanguageConfig().LanguageList.size()) +
                          " languages (current: " + loc.CurLanguageName() + ")");
        engine::Log::Info("loaded Localization/sprite_config.json: " + std::to_string(loc.SpriteCount()) +
                          " sprites");
    } catch (const ResourceError& e) {
        // Only ResourceError becomes status 2 here. RunApplication returns a nonzero status at
        // once, before it creates the host, so no window opens for a broken resource.
        std::fprintf(stderr, "tenfold: %s\n", e.what());
        return 2;
    }
    return 0;
}
