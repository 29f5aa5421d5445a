// The player's language choice: follow the system, or English, Chinese or Japanese. Stored in the
// preference store; read at start-up unless --lang names a language for that run. Choosing another
// language applies it at once: the tables are reloaded and the scene and every screen are rebuilt, as a
// theme switch does.
#pragma once

#include <array>
#include <string>
#include <string_view>

class LanguageSetting {
  public:
    static constexpr const char* KEY_LANGUAGE = "_languageChoice";
    // The choices in the order the settings screen lists them: "" follows the system's language.
    static constexpr std::array<std::string_view, 4> CHOICES = {"", "en", "zh", "ja"};

    static bool IsChoice(std::string_view code);
    // The stored choice; "" when none or when the stored text is not a choice.
    static std::string Stored();
    // Before the tables load: the command line's language when given, else the stored choice.
    static void ApplyAtStart(const std::string& commandLineLanguage);
    // Stores the choice and applies it. True when the language shown changed (the scene is then being
    // rebuilt); an unknown code is logged and changes nothing.
    static bool Choose(std::string_view code);
};
