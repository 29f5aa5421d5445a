// Loading of the localization resources and the asset-path rules.
#include "foundation/localization/LocalizationUtility.h"

#include "foundation/MDebug.h"

// Reads the JSON localization resources into plain structs and turns asset paths into resource
// paths. Nothing is cached here, so each language query parses the configuration again; callers
// that need it often should keep their own copy. The table loaders take a configuration that is
// already loaded, because its language list decides which columns are read and in what order.
// Sprite paths are stored as written in the table and converted only when SpriteLoader is asked
// for one.
ResourceDocument LocalizationUtility::LoadConfigFile(std::string_view path) {
    return ResourceDocument::Load(std::string(path) + std::string(LocalizeConst::FileExtension));
}

LanguageConfig LocalizationUtility::LoadLanguageConfig() {
    ResourceDocument doc = LoadConfigFile(LocalizeConst::LanguageConfigPath);
    ResourceObject root = doc.Root();
    LanguageConfig c;
    int mode = root.Int("LocalizationMode");
    // Checked before the cast because static_cast takes any int: a 2 would become an
    // enumerator-less mode that compares unequal to both Static and Dynamic.
    if (mode != 0 && mode != 1) root.Fail("LocalizationMode", std::to_string(mode) + " is neither 0 nor 1");
    c.LocalizationMode = static_cast<ELocalizationMode>(mode);
    c.DefaultLanguageIndex = root.Int("DefaultLanguageIndex");
    c.LanguageList = root.StringList("LanguageList");
    c.UseSystemLanguage = root.Bool("UseSystemLanguage");
    size_t rules = root.ArraySize("SystemLanguageMap");
    for (size_t i = 0; i < rules; ++i) {
        ResourceObject rule = root.Element("SystemLanguageMap", i, "LanguageIndex");
        // Rules keep their file order, which matters because the manager lets the last matching
        // rule win.
        c.SystemLanguageMap.push_back({rule.String("SystemLanguage"), rule.Int("LanguageIndex")});
    }
    // The interface paths only serve the authoring tool.
    if (root.Has("UIPath")) c.UIPath = root.StringList("UIPath");
    return c;
}

std::string LocalizationUtility::GetLanguageName(int language) {
    LanguageConfig c = LoadLanguageConfig();
    // Valid indices run from 0 to size - 1: with three languages, both -1 and 3 are reported.
    if (language < 0 || static_cast<size_t>(language) >= c.LanguageList.size()) {
        MDebug::LogError("[LocalizationUtility.GetLanguageName] languageIndex error:" +
                         std::to_string(language));
        return {};
    }
    return c.LanguageList[static_cast<size_t>(language)];
}

int LocalizationUtility::GetDefaultLanguage() {
    return LoadLanguageConfig().DefaultLanguageIndex;
}

std::vector<std::string> LocalizationUtility::GetLanguageArray() {
    return LoadLanguageConfig().LanguageList;
}

namespace {
// Both tables share one layout: rows of an "id" and one string per language name.
void LoadTable(std::string_view path, std::string_view arrayKey, const LanguageConfig& config,
               std::vector<int>& ids, std::vector<ContentList>& languages) {
    ResourceDocument doc = LocalizationUtility::LoadConfigFile(path);
    ResourceObject root = doc.Root();
    size_t count = root.ArraySize(arrayKey);
    // One list per configured language, even when the table has no rows, so index i here is the
    // same language as index i of the configuration.
    languages.assign(config.LanguageList.size(), ContentList{});
    ids.reserve(count);
    for (ContentList& l : languages) l.Content.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ResourceObject row = root.Element(arrayKey, i, "id");
        ids.push_back(row.Int("id"));
        // Every row adds exactly one string to every language, which keeps Content[k] parallel to
        // ids[k]; skipping one would shift all later texts against their ids. The language name
        // itself is the JSON key, so renaming a language in the configuration means renaming it in
        // both tables.
        for (size_t l = 0; l < config.LanguageList.size(); ++l)
            languages[l].Content.push_back(row.String(config.LanguageList[l]));
    }
}
}  // namespace

TextConfigAsset LocalizationUtility::LoadTextConfigAsset(const LanguageConfig& config) {
    TextConfigAsset asset;
    LoadTable(LocalizeConst::TextConfigPath, "texts", config, asset.IDs, asset.LanguageList);
    return asset;
}

SpriteConfigAsset LocalizationUtility::LoadSpriteConfigAsset(const LanguageConfig& config) {
    SpriteConfigAsset asset;
    LoadTable(LocalizeConst::SpriteConfigPath, "sprites", config, asset.IDs, asset.LanguageList);
    return asset;
}

bool LocalizationUtility::AssetPathIsReourcesFolder(std::string_view path) {
    // substr stops at the end of the text, so a path shorter than the prefix simply compares
    // unequal. The comparison is case-sensitive.
    return path.substr(0, ResourcesFolder.size()) == ResourcesFolder;
}

bool LocalizationUtility::AssetPathToResourcesPath(std::string_view path, std::string& resPath) {
    if (!AssetPathIsReourcesFolder(path)) {
        resPath.assign(path);
        return false;
    }
    std::string_view rest = path.substr(ResourcesFolder.size());
    // The extension is the last dot of the file name; a dot in a folder name is not one.
    size_t slash = rest.rfind('/');
    // In "UI/icon.png" the dot at 7 lies after the slash at 2, which leaves "UI/icon". In
    // "UI.v2/icon" the dot at 2 lies before the slash at 5, so nothing is cut.
    size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        rest = rest.substr(0, dot);
    resPath.assign(rest);
    return true;
}

std::string SpriteLoader::LoadSprite(std::string_view path) {
    if (path.empty()) {
        MDebug::LogError(std::string("贴图加载失败！") + std::string(path));
        return {};
    }
    std::string resPath;
    // The result is ignored on purpose of the fallback: a path outside the resources folder is
    // returned as it stands, extension included.
    LocalizationUtility::AssetPathToResourcesPath(path, resPath);
    return resPath;
}

void LocalizeLog::LogError(std::string_view msg) {
    MDebug::LogError("[LocalizationTool] " + std::string(msg));
}

bool LocalizeLog::TypeParamsIsNull(std::string_view str, std::string_view tipParam1,
                                   std::string_view tipParam2) {
    // Only emptiness counts; a string of blanks passes as filled in.
    if (!str.empty()) return false;
    LogError(std::string(tipParam1) + "的语言[" + std::string(tipParam2) + "]参数尚未赋值完成");
    return true;
}
