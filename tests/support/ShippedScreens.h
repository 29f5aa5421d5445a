// The game's screens on the shipped templates and texts (English), ready to open, for tests of single
// screens.
#pragma once

#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/UIManager.h"
#include "meta/screen/ScreenTable.h"

namespace testsupport {

// Null when the screen manager is missing (the caller asserts).
inline UIManager* StartShippedScreens() {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    MLocalizationManager::Instance().ForceDeviceLanguage("en");
    ConfigManger::Instance().Initialize();
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    ui->SetScreens(GameScreenTable());
    ui->Initialize();
    return ui;
}

}  // namespace testsupport
