// Localization data: the game's language enumeration, the language configuration (languages, default,
// device-language rules) and the per-language text and sprite tables as loaded from resources.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's language, derived from the current language index (1 Chinese, 2 Japanese, else English).
enum class EAppLanguage { Default = 0, Chinese = 1, English = 2, JP = 3 };

constexpr EAppLanguage AppLanguageFromIndex(int languageIndex) {
    if (languageIndex == 1) return EAppLanguage::Chinese;
    if (languageIndex == 2) return EAppLanguage::JP;
    return EAppLanguage::English;
}

enum class ELocalizationMode { Static = 0, Dynamic = 1 };

struct LocalizeConst {
    static constexpr std::string_view LanguageConfigPath = "Localization/language_config";
    static constexpr std::string_view TextConfigPath = "Localization/text_config";
    static constexpr std::string_view SpriteConfigPath = "Localization/sprite_config";
    static constexpr std::string_view ToolFolderPrefix = "Assets/LocalizationTool/Resources/";
    // The shipped files are JSON: the resource path plus this extension.
    static constexpr std::string_view FileExtension = ".json";
};

// A device-language rule: this device language code selects this language index.
struct RTLanguageRelative {
    std::string SystemLanguage;
    int LanguageIndex = 0;
};

struct LanguageConfig {
    ELocalizationMode LocalizationMode = ELocalizationMode::Static;
    int DefaultLanguageIndex = 0;
    std::vector<std::string> LanguageList;
    bool UseSystemLanguage = false;
    std::vector<RTLanguageRelative> SystemLanguageMap;
    std::vector<std::string> UIPath;
};

struct ContentList {
    std::vector<std::string> Content;  // parallel to the asset's IDs
};

// Text (or sprite path) tables of every language: Content of LanguageList[i] entry k belongs to IDs[k].
struct TextConfigAsset {
    std::vector<int> IDs;
    std::vector<ContentList> LanguageList;
};
struct SpriteConfigAsset {
    std::vector<int> IDs;
    std::vector<ContentList> LanguageList;
};
