// Storing and applying the player's language choice.
#include "foundation/LanguageSetting.h"

#include <algorithm>

#include "engine/platform/PrefsStore.h"
#include "foundation/MDebug.h"
#include "foundation/NotificationManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/localization/MLocalizationManager.h"

// Checks, stores and applies a language code. At start-up the code is only forced, before the
// tables load; a later Choose also renews texts, reminders and theme, in that order.
bool LanguageSetting::IsChoice(std::string_view code) {
    return std::find(CHOICES.begin(), CHOICES.end(), code) != CHOICES.end();
}

std::string LanguageSetting::Stored() {
    std::string code = engine::PrefsStore::Current().GetString(KEY_LANGUAGE, "");
    // Stored text outside the list counts as no choice, but is left in the store.
    return IsChoice(code) ? code : std::string();
}

void LanguageSetting::ApplyAtStart(const std::string& commandLineLanguage) {
    // A command-line language is not stored, so it lasts for this run.
    MLocalizationManager::Instance().ForceDeviceLanguage(commandLineLanguage.empty() ? Stored()
                                                                                     : commandLineLanguage);
}

bool LanguageSetting::Choose(std::string_view code) {
    if (!IsChoice(code)) {
        MDebug::LogError("LanguageSetting: unknown language \"" + std::string(code) + "\"");
        return false;
    }
    // Stored before the index comparison, so moving from the system setting to "en" on an English
    // system is kept, although nothing is rebuilt and false is returned.
    engine::PrefsStore::Current().SetString(KEY_LANGUAGE, std::string(code));
    MLocalizationManager& loc = MLocalizationManager::Instance();
    loc.ForceDeviceLanguage(std::string(code));
    const int index = loc.PickLanguageIndex();
    if (index == loc.CurLanguageIndex()) return false;
    loc.SetLanguage(index);
    // The reminders already handed to the desktop carry their texts: write them again in the new language.
    if (NotificationManager::HasInstance()) {
        NotificationManager::Instance().Initialize();
        NotificationManager::Instance().SetGameNotification();
    }
    // Comes last, so that the rebuilt screens read the new texts.
    ThemeManager::Instance().ReloadTheme();
    return true;
}
