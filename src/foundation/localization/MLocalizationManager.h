// The localization manager: chooses the language once at start-up (from the language configuration and
// the device language), loads the text and sprite tables of that language and answers lookups by id.
// Game code usually reaches it through ConfigManger::GetTextContent / GetSpriteContent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"
#include "foundation/localization/LocalizationTypes.h"

class MLocalizationManager : public Singleton<MLocalizationManager> {
    friend class Singleton<MLocalizationManager>;

  public:
    // The Chinese words that line breaking keeps whole, loaded with the language configuration.
    static constexpr std::string_view WORDS_FILE = "Words/zh_words.json";
    // Loads the language configuration and sets the chosen language (throws ResourceError on broken files).
    void Initialize() override;
    // Out of range: logs and keeps the current language. The current index: nothing happens.
    void SetLanguage(int languageIndex);
    void LoadTextConfig(int languageIndex);
    void LoadSpriteConfig(int languageIndex);

    // The text of an id; "" and an error line when absent.
    std::string GetTextContent(int id) const;
    // The sprite's resource path of an id; "" and an error line when absent. (The engine's sprite object
    // is made from this path by the drawing layer.)
    std::string GetSpriteContent(int id) const;

    bool UseSystemLanguage() const { return _useSystemLanguage; }
    int CurLanguageIndex() const { return _curLanguageIndex; }
    bool IsDynamicMode() const { return _isDynamicMode; }
    EAppLanguage CurAppLanguage() const { return AppLanguageFromIndex(_curLanguageIndex); }
    // The name of the current language in the configuration's list ("" before one is set).
    std::string CurLanguageName() const;
    const LanguageConfig& GetLanguageConfig() const { return _languageConfig; }
    size_t TextCount() const { return _textConfig.size(); }
    size_t SpriteCount() const { return _spriteConfig.size(); }

    // A device-language code that replaces the one from the environment (the --lang option); it is looked
    // up in the configuration's device-language rules even when the configuration does not use the
    // system language, since the player asked for it. An empty code goes back to the environment.
    void ForceDeviceLanguage(std::string code) { _forcedLanguage = std::move(code); }
    // The language the configuration and the device language (or the forced code) choose.
    int PickLanguageIndex();
    // The device language: the forced code, else the first non-empty of LC_ALL, LC_MESSAGES, LANG.
    std::string DeviceLanguage() const;
    static std::string DeviceLanguageFromEnvironment();
    // The language code of a locale name: "de_DE.UTF-8" gives "de"; "C" and "POSIX" give "".
    static std::string LanguageCodeOf(std::string_view locale);

    // Raised with the new index whenever the language changes.
    std::vector<Callback<int>> OnLanguageChange;

  private:
    MLocalizationManager() = default;
    const LanguageConfig& EnsureLanguageConfig();

    bool _useSystemLanguage = false;
    int _curLanguageIndex = -1;
    bool _isDynamicMode = false;
    bool _hasLanguageConfig = false;
    std::string _forcedLanguage;
    LanguageConfig _languageConfig;
    std::unordered_map<int, std::string> _textConfig;
    std::unordered_map<int, std::string> _spriteConfig;
};
