// Puts the statistics screen and the rating prompt into the screen registry.
#include "meta/MetaScreens.h"

#include "foundation/ui/UIManager.h"
#include "meta/RateManager.h"
#include "meta/StatisticsUI.h"

void RegisterMetaScreens() {
    UIManager_GetUIClass::Register("StatisticsUI", [] { return std::make_unique<StatisticsUI>(); });
    UIManager_GetUIClass::Register("RateUI", [] { return std::make_unique<RateUI>(); });
}
