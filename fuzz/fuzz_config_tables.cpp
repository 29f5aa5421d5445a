// Fuzzes the configuration tables: the first byte picks the table, the rest is its file. A broken file
// must end in a ResourceError naming it; anything else (a crash, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/platform/Log.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/ConfigRecords.h"

namespace {
template <class T, class F>
void Load(const std::string& text) {
    std::istringstream in(text);
    try {
        auto table = ConfigLoadTool::LoadConfig<T, F>(&in);
        if (table) (void)table->Count();
    } catch (const ResourceError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            Load<AchievementDataConfig, AchievementData>(text);
            break;
        case 1:
            Load<ShopDataConfig, ShopData>(text);
            break;
        case 2:
            Load<AINameDataConfig, AINameData>(text);
            break;
        case 3:
            Load<RankDataConfig, RankData>(text);
            break;
        case 4:
            Load<DailyRewardDataConfig, DailyRewardData>(text);
            break;
        default:
            Load<LevelDataConfig, LevelData>(text);
            break;
    }
    return 0;
}
