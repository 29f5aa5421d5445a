// Language choice, table loading and lookups of the localization manager.
#include "foundation/localization/MLocalizationManager.h"

#include <cctype>
#include <cstdlib>

#include "engine/template/TemplateLoader.h"
#include "engine/ui/LineBreak.h"
#include "foundation/MDebug.h"
#include "foundation/ResourceJson.h"
#include "foundation/localization/LocalizationUtility.h"

namespace {
// Fills the map from one language's column; for a repeated id the first entry wins.
void FillMap(std::unordered_map<int, std::string>& map, const std::vector<int>& ids,
             const std::vector<ContentList>& languages, int languageIndex) {
    // An index without a column adds nothing. Both callers have just emptied the map, so every
    // later lookup then reports a missing id.
    if (languageIndex < 0 || static_cast<size_t>(languageIndex) >= languages.size()) return;
    const std::vector<std::string>& content = languages[static_cast<size_t>(languageIndex)].Content;
    // Stops at the shorter of the two lists. try_emplace leaves an existing key alone: ids 5, 7, 5
    // with texts a, b, c give 5 = a and 7 = b.
    for (size_t k = 0; k < ids.size() && k < content.size(); ++k) map.try_emplace(ids[k], content[k]);
}

// The Chinese words a line keeps whole (written from our texts by the resource generators). Without the
// list the lines still break by the punctuation rules.
void LoadLineBreakWords() {
    // Caught here so that a failed word list costs only a log line and Initialize goes on to set
    // the language.
    try {
        engine::SetCjkWords(
            ResourceDocument::Load(std::string(MLocalizationManager::WORDS_FILE)).Root().StringList("words"));
    } catch (const std::exception& e) {
        MDebug::LogError(std::string("[MLocalizationManager] no word list for line breaking: ") + e.what());
    }
}
}  // namespace

void MLocalizationManager::Initialize() {
    _useSystemLanguage = false;
    // Without this reset, a repeated Initialize that picks the same index would hit the early
    // return in SetLanguage and keep the old tables.
    _curLanguageIndex = -1;
    // Loaded directly, not through EnsureLanguageConfig, which would hand back the configuration
    // of an earlier run.
    _languageConfig = LocalizationUtility::LoadLanguageConfig();
    _hasLanguageConfig = true;
    _isDynamicMode = _languageConfig.LocalizationMode == ELocalizationMode::Dynamic;
    _useSystemLanguage = _languageConfig.UseSystemLanguage;
    // Done before SetLanguage so that listeners called from there already find the word list in
    // place.
    LoadLineBreakWords();
    // An index outside the language list is only logged by SetLanguage; the current index then
    // stays -1.
    SetLanguage(PickLanguageIndex());
}

int MLocalizationManager::PickLanguageIndex() {
    const LanguageConfig& config = EnsureLanguageConfig();
    // The default holds unless a rule matches. The result is not range-checked here; SetLanguage
    // does that.
    int candidate = config.DefaultLanguageIndex;
    if (config.UseSystemLanguage || !_forcedLanguage.empty()) {
        std::string device = DeviceLanguage();
        // Every rule is walked: the last one matching the device language wins.
        for (const RTLanguageRelative& rule : config.SystemLanguageMap)
            if (!device.empty() && rule.SystemLanguage == device) candidate = rule.LanguageIndex;
    }
    return candidate;
}

const LanguageConfig& MLocalizationManager::EnsureLanguageConfig() {
    if (!_hasLanguageConfig) {
        _languageConfig = LocalizationUtility::LoadLanguageConfig();
        _hasLanguageConfig = true;
    }
    return _languageConfig;
}

void MLocalizationManager::SetLanguage(int languageIndex) {
    const LanguageConfig& config = EnsureLanguageConfig();
    if (languageIndex < 0 || static_cast<size_t>(languageIndex) >= config.LanguageList.size()) {
        MDebug::LogError("[MLocalizationManager.SetLanguage] languageIndex error:" +
                         std::to_string(languageIndex));
        return;
    }
    if (languageIndex == _curLanguageIndex) return;
    _curLanguageIndex = languageIndex;
    // Both tables are filled before any listener runs, so a listener can look up texts and sprites
    // in the new language.
    LoadTextConfig(languageIndex);
    LoadSpriteConfig(languageIndex);
    // Loaded templates keep the texts they were built with: the next screens are built afresh.
    engine::TemplateLoader::ClearCache();
    // A copy, so a listener may unsubscribe while being called.
    std::vector<Callback<int>> listeners = OnLanguageChange;
    // Because of the copy, a listener removed by another one during this round is still called,
    // and one added now waits for the next change.
    for (const auto& l : listeners)
        if (l) l(languageIndex);
}

void MLocalizationManager::LoadTextConfig(int languageIndex) {
    // Emptied first, since FillMap never overwrites an existing id and would otherwise keep the
    // previous language's texts. Calling this method directly changes neither the current index
    // nor the template cache, and no listener is told.
    _textConfig.clear();
    TextConfigAsset asset = LocalizationUtility::LoadTextConfigAsset(EnsureLanguageConfig());
    FillMap(_textConfig, asset.IDs, asset.LanguageList, languageIndex);
}

void MLocalizationManager::LoadSpriteConfig(int languageIndex) {
    _spriteConfig = {};
    SpriteConfigAsset asset = LocalizationUtility::LoadSpriteConfigAsset(EnsureLanguageConfig());
    FillMap(_spriteConfig, asset.IDs, asset.LanguageList, languageIndex);
}

std::string MLocalizationManager::GetTextContent(int id) const {
    auto it = _textConfig.find(id);
    if (it == _textConfig.end()) {
        MDebug::LogError("GetTextContent Error:No Such Item " + std::to_string(id));
        return {};
    }
    return it->second;
}

std::string MLocalizationManager::GetSpriteContent(int id) const {
    auto it = _spriteConfig.find(id);
    if (it == _spriteConfig.end()) {
        MDebug::LogError("GetSpriteContent Error:No Such Item " + std::to_string(id));
        return {};
    }
    // The table's path is converted at each lookup: "Assets/Resources/UI/icon.png" comes out as
    // "UI/icon". An id that exists with an empty path also gives "", but with the sprite loader's
    // error line.
    return SpriteLoader::LoadSprite(it->second);
}

std::string MLocalizationManager::CurLanguageName() const {
    if (_curLanguageIndex < 0 ||
        static_cast<size_t>(_curLanguageIndex) >= _languageConfig.LanguageList.size())
        return {};
    return _languageConfig.LanguageList[static_cast<size_t>(_curLanguageIndex)];
}

std::string MLocalizationManager::DeviceLanguage() const {
    // A forced code is used exactly as given, without LanguageCodeOf: "de_DE" matches only a rule
    // spelled that way, not "de".
    if (!_forcedLanguage.empty()) return _forcedLanguage;
    return DeviceLanguageFromEnvironment();
}

std::string MLocalizationManager::DeviceLanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides, even if its code is empty: LC_ALL=C hides
        // LANG=de_DE.UTF-8 and gives "", which matches no rule.
        if (value && *value) return LanguageCodeOf(value);
    }
    return {};
}

std::string MLocalizationManager::LanguageCodeOf(std::string_view locale) {
    // Without any of the separators find_first_of gives npos and the whole name is kept. "C.UTF-8"
    // is cut to "C" first, so the next test catches it too.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "C" || code == "POSIX") return {};
    std::string out(code);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
