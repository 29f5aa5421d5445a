// Localization helpers: loading the three localization resources, language names, asset-path conversion,
// the sprite loader's path rules and the localization tool's log form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ResourceJson.h"
#include "foundation/localization/LocalizationTypes.h"

class LocalizationUtility {
  public:
    // Parses the resource at this path (without extension; the shipped files are JSON).
    static ResourceDocument LoadConfigFile(std::string_view path);
    // Each of these loads the language configuration afresh.
    static LanguageConfig LoadLanguageConfig();
    static std::string GetLanguageName(int language);  // "" and an error line when out of range
    static int GetDefaultLanguage();
    static std::vector<std::string> GetLanguageArray();

    // The text and sprite tables, with one content list per language of the configuration, in its order.
    static TextConfigAsset LoadTextConfigAsset(const LanguageConfig& config);
    static SpriteConfigAsset LoadSpriteConfigAsset(const LanguageConfig& config);

    static constexpr std::string_view ResourcesFolder = "Assets/Resources/";
    static bool AssetPathIsReourcesFolder(std::string_view path);
    // "Assets/Resources/UI/icon.png" gives "UI/icon" and true; any other path comes back unchanged, false.
    static bool AssetPathToResourcesPath(std::string_view path, std::string& resPath);
};

class SpriteLoader {
  public:
    // The resource path of the sprite; an empty path logs "贴图加载失败！" and gives "".
    static std::string LoadSprite(std::string_view path);
    static void UnloadSprite(const std::string&) {}
};

class LocalizeLog {
  public:
    static void LogError(std::string_view msg);  // "[LocalizationTool] msg"
    // True for an empty parameter string, which it reports as not yet filled in for that element and
    // language.
    static bool TypeParamsIsNull(std::string_view str, std::string_view tipParam1,
                                 std::string_view tipParam2);
};
