// Language choice, text and sprite tables, asset paths and the localization tool's setters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/PrefsStore.h"
#include "foundation/LanguageSetting.h"
#include "foundation/MDebug.h"
#include "foundation/localization/LocalizationUtility.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/localization/SetterUtility.h"
#include "support/ResourceTree.h"

namespace {

using testsupport::ResourceTree;
using namespace LocalizationTool;

// Holds one environment variable at a chosen value for the length of a scope and puts the earlier
// state back at its end. The device language is read from the environment, so without this the
// machine's own locale or a previous case would leak into the result.
struct EnvGuard {
    std::string name;
    // Empty optional means the variable was not set at all, which is kept apart from being set to
    // an empty string.
    std::optional<std::string> old;
    EnvGuard(const char* n, const char* value) : name(n) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the variable changes.
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    // A variable that did not exist before is removed again rather than left behind as an empty
    // one.
    ~EnvGuard() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(Localization, LanguageCodeOfLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The code is what stands before the first underscore, dot or at sign, in lower case: "EN_us"
    // gives "en" and "zh.GB18030" gives "zh". The names C and POSIX stand for no language and give
    // an empty code, also with an encoding attached.
    const Case cases[] = {{"de_DE.UTF-8", "de"}, {"ja_JP", "ja"}, {"zh.GB18030", "zh"},
                          {"sr@latin", "sr"},    {"EN_us", "en"}, {"C", ""},
                          {"C.UTF-8", ""},       {"POSIX", ""},   {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(MLocalizationManager::LanguageCodeOf(c.locale), c.code) << c.locale;
}

TEST(Localization, DeviceLanguagePrecedence) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "zh_CN", "en_US", "ja"},
        {"", "zh_CN", "en_US", "zh"},  // empty counts as unset
        {nullptr, nullptr, "en_US", "en"},
        {"C", "zh_CN", "en_US", ""},  // the first set one decides, even when it names no language
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // The guards live inside the loop body, so the three variables are restored after each
        // case and the next one starts from the machine's own state.
        EnvGuard a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(MLocalizationManager::DeviceLanguageFromEnvironment(), c.code) << c.code;
    }
}

TEST(Localization, ChoosesLanguageFromRules) {
    // A printf template for the config file: %d takes the default index and %s the system language
    // switch. The code "ja" is mapped twice, first to 1 and then to 2, to show which rule counts.
    const char* config = R"({"LocalizationMode":1,"DefaultLanguageIndex":%d,
     "LanguageList":["English","Chinese","Japanese"],"UseSystemLanguage":%s,
     "SystemLanguageMap":[{"SystemLanguage":"ja","LanguageIndex":1},{"SystemLanguage":"en","LanguageIndex":0},
     {"SystemLanguage":"ja","LanguageIndex":2}]})";
    struct Case {
        int defaultIndex;
        bool useSystem;
        const char* env;     // LANG
        const char* forced;  // --lang
        int expected;
    };
    const Case cases[] = {
        {1, true, "ja_JP.UTF-8", "", 2},                             // two matching rules: the later one wins
        {1, true, "en_GB", "", 0},       {1, true, "fr_FR", "", 1},  // no rule: the default
        {1, false, "ja_JP", "", 1},                                  // device language not used
        {0, true, "en_US", "ja", 2},                                 // forced code replaces the environment
        {0, false, "en_US", "ja", 2},  // and applies even without the system language
        {5, true, "fr_FR", "", -1},    // default out of range: no language
    };
    for (const Case& c : cases) {
        ResourceTree tree;
        char buf[600];
        // The switch is written as the bare word true or false, since JSON has no other form for a
        // boolean.
        std::snprintf(buf, sizeof buf, config, c.defaultIndex, c.useSystem ? "true" : "false");
        tree.Write("Localization/language_config.json", buf);
        // LC_ALL and LC_MESSAGES are cleared because either would outrank LANG, the variable that
        // these cases vary.
        EnvGuard a("LC_ALL", nullptr), m("LC_MESSAGES", nullptr), l("LANG", c.env);
        MLocalizationManager& loc = MLocalizationManager::Instance();
        // The forced code has to be in place before Initialize, which is where the language is
        // chosen.
        loc.ForceDeviceLanguage(c.forced);
        LogCapture log;
        loc.Initialize();
        EXPECT_EQ(loc.CurLanguageIndex(), c.expected) << c.env << " " << c.forced;
        EXPECT_TRUE(loc.IsDynamicMode());
        EXPECT_EQ(loc.UseSystemLanguage(), c.useSystem);
        // The list has three languages, so the valid indexes are 0 to 2. A default of 5 is refused
        // with one logged error, and the current index then reads -1.
        if (c.expected < 0) {
            EXPECT_EQ(log.Count("[MLocalizationManager.SetLanguage] languageIndex error:5"), 1);
        }
    }
}

// The language a start picks: --lang first, then the player's stored choice (anything else stored counts as
// following the system), then the system's language.
TEST(Localization, StartLanguageComesFromTheCommandLineThenTheStoredChoiceThenTheSystem) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* commandLine;
        const char* env;  // LC_ALL
        int expected;
    };
    const Case cases[] = {
        {nullptr, "", "ja_JP.UTF-8", 2},  // nothing chosen: the system's
        {"", "", "zh_CN.UTF-8", 1},       // "follow the system"
        {"zh", "", "ja_JP.UTF-8", 1},     // the stored choice over the system
        {"zh", "en", "ja_JP.UTF-8", 0},   // --lang over the stored choice
        {"xx", "", "ja_JP.UTF-8", 2},     // an unknown stored value follows the system
        {"ja", "", "C", 2},
    };
    for (const Case& c : cases) {
        ResourceTree tree;
        EnvGuard a("LC_ALL", c.env);
        engine::PrefsStore& prefs = engine::PrefsStore::Current();
        // The stored choice is removed first, so a case with nothing stored does not see the value
        // written by the case before it.
        prefs.DeleteKey(LanguageSetting::KEY_LANGUAGE);
        if (c.stored) prefs.SetString(LanguageSetting::KEY_LANGUAGE, c.stored);
        // ApplyAtStart settles which language code is to be used, and Initialize then turns it
        // into an index, so the order matters. For a stored "zh" with "en" on the command line,
        // the index becomes 0 although the system says Japanese.
        LanguageSetting::ApplyAtStart(c.commandLine);
        MLocalizationManager::Instance().Initialize();
        EXPECT_EQ(MLocalizationManager::Instance().CurLanguageIndex(), c.expected)
            << (c.stored ? c.stored : "none") << " / " << c.commandLine << " / " << c.env;
    }
}

TEST(Localization, SetLanguageReloadsOnlyOnChange) {
    ResourceTree tree;
    MLocalizationManager& loc = MLocalizationManager::Instance();
    loc.ForceDeviceLanguage("en");
    loc.Initialize();
    std::vector<int> events;
    // The recorder is added after Initialize, so it sees only the switches made below.
    loc.OnLanguageChange.push_back(
        Callback<int>(&events, "record", [&events](int i) { events.push_back(i); }));

    EXPECT_EQ(loc.GetTextContent(2019), "First\nline");  // the repeated id keeps its first text
    // A changed file shows whether a call reloaded the tables.
    tree.Write("Localization/text_config.json",
               R"({"texts":[{"id":2019,"English":"Reloaded","Chinese":"重新","Japanese":"再"}]})");
    // English is already current, so this call must neither read the changed file nor notify; the
    // old text proves the first and the empty event list the second.
    loc.SetLanguage(0);
    EXPECT_EQ(loc.GetTextContent(2019), "First\nline");
    EXPECT_TRUE(events.empty());

    LogCapture log;
    // Both neighbours of the valid range 0 to 2 are tried. Each is logged with its number and
    // leaves the current language as it was.
    loc.SetLanguage(3);
    loc.SetLanguage(-1);
    EXPECT_EQ(log.Count("[MLocalizationManager.SetLanguage] languageIndex error:3"), 1);
    EXPECT_EQ(log.Count("[MLocalizationManager.SetLanguage] languageIndex error:-1"), 1);
    EXPECT_EQ(loc.CurLanguageIndex(), 0);

    // This is a real change: listeners get the new index once, and the tables are read again, so
    // the text comes from the file rewritten above.
    loc.SetLanguage(2);
    EXPECT_EQ(events, std::vector<int>{2});
    EXPECT_EQ(loc.GetTextContent(2019), "再");
    EXPECT_EQ(loc.CurAppLanguage(), EAppLanguage::JP);
    EXPECT_EQ(loc.CurLanguageName(), "Japanese");
}

TEST(Localization, LookupsAndMissingIds) {
    ResourceTree tree;
    MLocalizationManager& loc = MLocalizationManager::Instance();
    loc.ForceDeviceLanguage("zh");
    loc.Initialize();
    EXPECT_EQ(loc.GetTextContent(1005), "炸弹");
    EXPECT_EQ(loc.TextCount(), 6u);
    EXPECT_EQ(loc.GetSpriteContent(1), "Image/logo_cn");
    // The switch has to replace the sprite table as well as the texts, so the same id now leads to
    // another picture.
    loc.SetLanguage(2);
    EXPECT_EQ(loc.GetSpriteContent(1), "Image/logo_jp");  // the asset path becomes a resource path

    LogCapture log;
    // A missing id gives an empty string and one error that names the id. The total of two errors
    // below shows that nothing else is logged along the way.
    EXPECT_EQ(loc.GetTextContent(777), "");
    EXPECT_EQ(loc.GetSpriteContent(778), "");
    EXPECT_EQ(log.Count("GetTextContent Error:No Such Item 777"), 1);
    EXPECT_EQ(log.Count("GetSpriteContent Error:No Such Item 778"), 1);
    EXPECT_EQ(log.CountErrors(), 2);
}

// No Initialize of the manager is called in this test; the helpers have to answer from the
// language config by themselves.
TEST(Localization, UtilityLanguageNames) {
    ResourceTree tree;
    EXPECT_EQ(LocalizationUtility::GetLanguageName(1), "Chinese");
    EXPECT_EQ(LocalizationUtility::GetDefaultLanguage(), 0);
    EXPECT_EQ(LocalizationUtility::GetLanguageArray().size(), 3u);
    LogCapture log;
    // Index 3 is one past the last of the three languages, so it yields an empty name and one
    // error.
    EXPECT_EQ(LocalizationUtility::GetLanguageName(3), "");
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST(Localization, AssetPathsAndSpriteLoader) {
    struct Case {
        const char* path;
        const char* resPath;
        bool inResources;
    };
    // Inside the resources folder both the prefix and the file extension are dropped, so
    // "Assets/Resources/UI/icon.png" becomes "UI/icon". The dot in "UI.v2" belongs to a folder
    // name and must not be taken for an extension. Paths outside that folder come back whole,
    // extension included.
    const Case cases[] = {
        {"Assets/Resources/UI/icon.png", "UI/icon", true},
        {"Assets/Resources/Image/logo", "Image/logo", true},
        {"Assets/Resources/UI.v2/icon", "UI.v2/icon", true},
        {"Assets/Other/UI/icon.png", "Assets/Other/UI/icon.png", false},
        {"Image/logo_en", "Image/logo_en", false},
    };
    for (const Case& c : cases) {
        // Starting from a value that no case expects shows that the output is written even when
        // the function returns false.
        std::string res = "stale";
        EXPECT_EQ(LocalizationUtility::AssetPathToResourcesPath(c.path, res), c.inResources) << c.path;
        EXPECT_EQ(res, c.resPath);
        EXPECT_EQ(LocalizationUtility::AssetPathIsReourcesFolder(c.path), c.inResources);
    }
    LogCapture log;
    EXPECT_EQ(SpriteLoader::LoadSprite(""), "");
    EXPECT_EQ(log.Count("贴图加载失败！"), 1);
    // True means the parameter is still empty, and that case is also logged. The filled one
    // returns false without logging, so the count after both calls is one.
    EXPECT_TRUE(LocalizeLog::TypeParamsIsNull("", "Title", "English"));
    EXPECT_FALSE(LocalizeLog::TypeParamsIsNull("28,Hi", "Title", "English"));
    EXPECT_EQ(log.Count("[LocalizationTool] Title的语言[English]参数尚未赋值完成"), 1);
}

TEST(SetterUtility, ParsesRectSetters) {
    struct Case {
        const char* text;
        bool accepted;
        SetterRect expected;  // what pasting it onto an empty rectangle gives
    };
    // Each expected rectangle differs from the default in a single field. Comparing whole
    // rectangles therefore also proves that a setter leaves the other fields alone.
    SetterRect pos, size, pivot, minA, maxA, junk;
    pos.anchoredPosition = {10.5f, -4};
    size.sizeDelta = {200, 60};
    pivot.pivot = {0.5f, 1};
    minA.anchorMin = {0, 0.25f};
    maxA.anchorMax = {1, 1};
    junk.anchoredPosition = {0, 3};
    // Spaces around a number are tolerated and values after the second are ignored, but fewer than
    // two values or an unknown name is refused.
    const Case cases[] = {
        {"position,10.5,-4", true, pos},
        {"sizeDelta, 200 ,60", true, size},
        {"pivot,0.5,1", true, pivot},
        {"anchorMin,0,0.25", true, minA},
        {"anchorMax,1,1,extra", true, maxA},
        {"position,abc,3", true, junk},  // an unreadable float reads as 0
        {"position,1", false, {}},
        {"scale,1,1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto setter = SetterUtility::ToRectSetter(c.text);
        // This must be an assertion that stops the test, because the setter is used through its
        // pointer further down.
        ASSERT_EQ(setter != nullptr, c.accepted) << c.text;
        if (!setter) continue;
        SetterRect rect;
        setter->PasteValue(rect);
        EXPECT_EQ(rect, c.expected) << c.text;
    }
}

TEST(SetterUtility, ListsTextsAndReverseForms) {
    // The unknown entry is skipped without spoiling its neighbours, and the closing semicolon does
    // not produce an empty third entry. Writing the list back ends each entry with a semicolon, so
    // the output can be parsed again.
    RectSetterList list = SetterUtility::ToRectSetterList("position,1,2;bogus;sizeDelta,3,4;");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(SetterUtility::ToRectSetterString(list), "position,1,2;sizeDelta,3,4;");

    SetterRect rect;
    rect.pivot = {0.5f, 0.25f};
    // This is the opposite of pasting: the setter takes its values from the rectangle, here the
    // pivot, and prints them in the form that the parser reads.
    auto pivot = SetterUtility::NewRectSetter("pivot", rect);
    ASSERT_TRUE(pivot);
    EXPECT_EQ(pivot->GetValueString(), "pivot,0.5,0.25");
    EXPECT_FALSE(SetterUtility::NewRectSetter("nope", rect));

    // Only the first comma separates size from text; later commas belong to the text, as in
    // "Hello, world".
    auto text = SetterUtility::ToTextSetter("28,Hello, world");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->fontSize, 28);
    EXPECT_EQ(text->text, "Hello, world");
    // An unreadable size counts as 0 and the text is still accepted, whereas input without a comma
    // gives no setter at all.
    EXPECT_EQ(SetterUtility::ToTextSetter("x,Hi")->fontSize, 0);
    EXPECT_FALSE(SetterUtility::ToTextSetter(""));
    EXPECT_FALSE(SetterUtility::ToTextSetter("no comma"));
    // The arguments are text first and size second, while the printed form puts the size first.
    EXPECT_EQ(SetterUtility::NewTextSetter("Hi, you", 30).GetValueString(), "30,Hi, you");
}

}  // namespace
