// The settings screen and the theme chooser in the real application, driven by taps and keys only: the
// switches and their persistence over a restart, the theme switch rebuilding the scene with the game still
// playable, the language applied at once and kept (with --lang still deciding a run), the rows that lead
// elsewhere, and the chooser offered once on the second visit to the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Share.h"
#include "foundation/Const.h"
#include "foundation/LanguageSetting.h"
#include "foundation/NotificationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/VibratorTool.h"
#include "foundation/localization/MLocalizationManager.h"
#include "gameplay/view/NumItem.h"
#include "meta/UserManager.h"
#include "support/AppDriver.h"
#include "support/BoardPicks.h"

namespace {

using testsupport::AppConfig;
using testsupport::AppDriver;
using testsupport::VisiblePair;

// The tests start an AppDriver on a temporary directory, act through taps and keys, and compare
// the state held by the managers with the nodes visible on screen. A restart is played by ending
// one driver's scope and building another on the same directory, so two drivers are not alive
// together. A theme or language change replaces the screens' trees, so WaitForRebuild has to
// succeed before nodes are looked up again. The fakes for sharing and notifications are installed
// before the driver starts and replaced after it has ended.
constexpr const char* kSetting = "SettingUI";

// A node missing from the tree counts as not visible, so a false result does not prove that the
// path exists. Where it matters, the tests also check that the same or the opposite node does
// show.
bool Visible(const std::string& screen, const std::string& path) {
    engine::Node* n = AppDriver::UINode(screen, path);
    return n && n->activeInHierarchy();
}

// From the menu's settings button; the screen is up once its first frame has run.
void OpenSettings(AppDriver& app) {
    // A failed ASSERT in a helper returns from the helper only. The calling test records the
    // failure and goes on with its next step.
    ASSERT_TRUE(app.Tap("MenuUI", "Bottom/Setting"));
    app.Frames(2);
    ASSERT_TRUE(AppDriver::Showing(kSetting));
}

// After a theme or language change: the loading screen, then the menu with the settings screen over it.
bool WaitForRebuild(AppDriver& app) {
    // Both screens were already up before the change, so their presence alone says little; the
    // loading screen must be gone as well. The last argument bounds the wait, and running out of
    // it gives false.
    return app.RunUntil(
        [] {
            return AppDriver::Showing(kSetting) && AppDriver::Showing("MenuUI") &&
                   !AppDriver::Showing("LoadingUI");
        },
        120);
}

// Keeps the pages the game asks to open.
class RecordingShare : public engine::Share {
  public:
    // The list belongs to the test, because the test hands this object over to Share::Install and
    // still has to read what was opened.
    explicit RecordingShare(std::vector<std::string>& opened) : _opened(opened) {}
    void Send(const engine::ShareIntent&) override {}
    void OpenUrl(const std::string& url) override { _opened.push_back(url); }

  private:
    // A reference, so the vector must outlive the installed object. The test declares it before
    // the guard that puts the previous Share back.
    std::vector<std::string>& _opened;
};

// Counts what would be pending on the desktop.
class CountingNotifications : public engine::Notifications {
  public:
    explicit CountingNotifications(size_t& pending) : _pending(pending) {}
    // A cancel sets the count to zero and each schedule adds one, so cancelling and then
    // scheduling three reads 3 however often it is repeated. Scheduling again without a cancel
    // would read 6 and fail the test.
    void CancelAll() override { _pending = 0; }
    void Schedule(const engine::ScheduledNotification&) override { ++_pending; }

  private:
    size_t& _pending;
};

// Sets one environment variable for the scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The value is copied because the setenv below may invalidate the pointer from getenv. A
        // variable that was not set leaves _old without a value, which the destructor tells apart
        // from one set to an empty text.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    // A variable that did not exist before is removed, not left behind empty, so later tests in
    // the same process see the environment they would have seen without this scope.
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

  private:
    // Only the pointer is kept, so the name must stay valid until the destructor has run; a string
    // literal does.
    const char* _name;
    std::optional<std::string> _old;
};

// One switch row of the settings screen: the row's node, the node shown while the setting is on,
// the node shown while it is off, and a reader for the setting itself.
struct Pair {
    const char* row;
    const char* on;
    const char* off;
    // A plain function pointer is enough because the lambdas in kPairs capture nothing. Each call
    // asks the manager anew, so the table can be used under both drivers of a test.
    bool (*state)();
};

const Pair kPairs[] = {
    {"Sound", "SoundOn", "SoundOff", [] { return SoundManager::Instance().SoundOn(); }},
    {"Music", "MusicOn", "MusicOff", [] { return SoundManager::Instance().MusicOn(); }},
    {"Vibration", "VibrateOn", "VibrateOff", [] { return VibratorTool::Instance().GetVibatorState(); }},
    {"Reminders", "RemindOn", "RemindOff", [] { return NotificationManager::Instance().RemindersOn(); }},
};

// Gives the node that shows in the given state, which is also the one to tap to leave that state.
// For the Sound row and true it is Content/Sound/bg/SoundOn.
std::string PairPath(const Pair& p, bool on) {
    return std::string("Content/") + p.row + "/bg/" + (on ? p.on : p.off);
}

// Both nodes of a row are checked, because a switch drawing both or neither would pass a check of
// one. The state is compared as well, so a picture that flips without the setting is caught.
void ExpectPairsShow(bool on, const char* when) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(p.state(), on) << p.row << " " << when;
        EXPECT_EQ(Visible(kSetting, PairPath(p, true)), on) << p.row << " " << when;
        EXPECT_EQ(Visible(kSetting, PairPath(p, false)), !on) << p.row << " " << when;
    }
}

TEST(SettingE2E, SwitchesFlipByTapAndAreKeptForTheNextStart) {
    testsupport::TempDir dir;
    size_t pending = 0;
    // Installed before the first driver, so that the reminders scheduled during start-up are
    // counted too. The object that was in place comes back as the return value and is kept for the
    // guard.
    std::unique_ptr<engine::Notifications> previous =
        engine::Notifications::Install(std::make_unique<CountingNotifications>(pending));
    // The guard also runs when an ASSERT leaves the test early. It is declared after pending and
    // previous and therefore destroyed before them, so the counting object is replaced while the
    // counter it refers to still exists.
    struct Restore {
        std::unique_ptr<engine::Notifications>& previous;
        ~Restore() { engine::Notifications::Install(std::move(previous)); }
    } restore{previous};
    {
        AppDriver app(dir.path);
        ASSERT_TRUE(app.WaitForMenu());
        EXPECT_EQ(pending, 3u) << "a fresh install reminds";
        OpenSettings(app);
        ExpectPairsShow(true, "on a fresh install");
        for (const Pair& p : kPairs) ASSERT_TRUE(app.Tap(kSetting, PairPath(p, true)));
        app.Frames(2);
        ExpectPairsShow(false, "after a tap on each");
        EXPECT_EQ(pending, 0u) << "reminders off: nothing left pending";
        app.Key(engine::Key::Escape);
        app.Frames(2);
        EXPECT_FALSE(AppDriver::Showing(kSetting)) << "the back key closes the screen";
        EXPECT_TRUE(AppDriver::Showing("MenuUI"));
    }
    {
        AppDriver app(dir.path);
        ASSERT_TRUE(app.WaitForMenu());
        // The count is still 0 from the first run, so a start that scheduled reminders without
        // looking at the switch would show here.
        EXPECT_EQ(pending, 0u) << "a start with reminders off schedules none";
        OpenSettings(app);
        ExpectPairsShow(false, "after a restart");
        for (const Pair& p : kPairs) ASSERT_TRUE(app.Tap(kSetting, PairPath(p, false)));
        app.Frames(2);
        ExpectPairsShow(true, "switched on again");
        EXPECT_EQ(pending, 3u);
        ASSERT_TRUE(app.Tap(kSetting, "BG/Close"));
        app.Frames(2);
        EXPECT_FALSE(AppDriver::Showing(kSetting));
    }
}

// Marks a screen's tree so a rebuilt one is told from it (a new tree may take the old one's place in memory).
void MarkTree(const std::string& screen) {
    // The tree is used without a null check, so the screen must have been opened before it is
    // marked.
    UIManager::Instance()->GetUITree(screen)->AddChild(std::make_unique<engine::Node>("OldTreeMark"));
}
// A missing tree gives false just as a rebuilt one does. The callers therefore wait for the
// rebuild first, which confirms that both screens are showing.
bool IsOldTree(const std::string& screen) {
    engine::Node* tree = UIManager::Instance()->GetUITree(screen);
    return tree && tree->Find("OldTreeMark") != nullptr;
}

TEST(SettingE2E, ThemeSwitchRebuildsEveryScreenAndTheGameStillPlays) {
    testsupport::TempDir dir;
    AppConfig config;
    config.theme = 0;  // the stored choice decides
    {
        AppDriver app(dir.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        OpenSettings(app);
        // The node names count from one and ThemeIndex from zero: Theme01 shows at index 0, and
        // tapping it leads to index 1, where Theme02 shows.
        EXPECT_TRUE(Visible(kSetting, "Content/Theme/bg/Theme01"));
        EXPECT_FALSE(Visible(kSetting, "Content/Theme/bg/Theme02"));
        MarkTree("MenuUI");
        MarkTree(kSetting);
        ASSERT_TRUE(app.Tap(kSetting, "Content/Theme/bg/Theme01"));
        ASSERT_TRUE(WaitForRebuild(app));
        EXPECT_EQ(ThemeManager::Instance().ThemeIndex(), 1);
        EXPECT_FALSE(IsOldTree("MenuUI")) << "the menu is built again from the second theme's folder";
        EXPECT_FALSE(IsOldTree(kSetting));
        EXPECT_EQ(UIManager::Instance()->UITemplatePath(), "UI_pink/");
        EXPECT_FALSE(Visible(kSetting, "Content/Theme/bg/Theme01"));
        EXPECT_TRUE(Visible(kSetting, "Content/Theme/bg/Theme02"));
        app.Key(engine::Key::Escape);
        app.Frames(2);
        ASSERT_FALSE(AppDriver::Showing(kSetting)) << "the rebuilt screen answers the back key";

        ASSERT_TRUE(app.EnterMode("Modes/Classic"));
        // The map and its cells are fetched only after the mode has been entered, so the taps go
        // to the board of the new theme.
        MapBase* map = LevelManager::Instance().CurMap;
        auto [a, b] = VisiblePair(app, map);
        ASSERT_NE(a, nullptr) << "a pair in sight on the new theme's board";
        ASSERT_TRUE(app.Tap(NumItemNode(a->Item)));
        app.Frames(3);
        ASSERT_TRUE(app.Tap(NumItemNode(b->Item)));
        app.Frames(3);
        EXPECT_FALSE(a->IsActive()) << "the pair is taken on the rebuilt board";
        EXPECT_FALSE(b->IsActive());
        EXPECT_EQ(a->Color.a, 1.0f);
    }
    // config.theme is still 0, so the index 1 expected below does not come from the configuration.
    AppDriver app(dir.path, config);
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_EQ(ThemeManager::Instance().ThemeIndex(), 1) << "the theme is kept for the next start";
    OpenSettings(app);
    ASSERT_TRUE(app.Tap(kSetting, "Content/Theme/bg/Theme02"));
    ASSERT_TRUE(WaitForRebuild(app));
    EXPECT_EQ(ThemeManager::Instance().ThemeIndex(), 0) << "the second switch goes back to the first theme";
    EXPECT_EQ(UIManager::Instance()->UITemplatePath(), "UI/");
}

std::string SettingTitle() {
    return AppDriver::TextAt(kSetting, "BG/Title");
}

void PickLanguage(AppDriver& app, const char* row) {
    ASSERT_TRUE(app.Tap(kSetting, "Content/Language/bg/BtnLanguage"));
    app.Frames(2);
    ASSERT_TRUE(Visible(kSetting, "LanguageList"));
    // Checked apart from the tap, so that a row that cannot be reached fails with its name.
    ASSERT_TRUE(app.Touchable(AppDriver::UINode(kSetting, std::string("LanguageList/Panel/") + row))) << row;
    ASSERT_TRUE(app.Tap(kSetting, std::string("LanguageList/Panel/") + row));
}

TEST(SettingE2E, LanguageAppliesAtOnceIsKeptAndTheCommandLineStillDecides) {
    testsupport::TempDir dir;
    // Three sources compete for the language, weakest first: this variable, the stored choice,
    // then --lang. The titles follow that order: 設定 from ja_JP, 设置 once zh is stored, and Settings
    // when lang is en although zh stays stored. The scope covers all three starts, since the last
    // step falls back to this variable again.
    ScopedEnv env("LC_ALL", "ja_JP.UTF-8");  // the "system" language of this test
    AppConfig noLang;
    noLang.lang = "";
    {
        AppDriver app(dir.path, noLang);
        ASSERT_TRUE(app.WaitForMenu());
        OpenSettings(app);
        EXPECT_EQ(SettingTitle(), "設定") << "with no choice stored the system's language shows";
        EXPECT_EQ(AppDriver::TextAt(kSetting, "Content/Language/bg/BtnLanguage/Text"), "システム設定");

        PickLanguage(app, "Chinese");
        ASSERT_TRUE(WaitForRebuild(app));
        EXPECT_EQ(SettingTitle(), "设置") << "applied without a restart";
        EXPECT_EQ(AppDriver::TextAt(kSetting, "Content/Language/bg/BtnLanguage/Text"), "中文");
        EXPECT_EQ(AppDriver::TextAt("MenuUI", "Modes/Classic/Text"), "经典") << "the menu behind too";
        EXPECT_EQ(engine::PrefsStore::Current().GetString(LanguageSetting::KEY_LANGUAGE), "zh");

        // The same language again changes nothing and closes the list.
        PickLanguage(app, "Chinese");
        app.Frames(2);
        EXPECT_FALSE(Visible(kSetting, "LanguageList"));
        EXPECT_FALSE(AppDriver::Showing("LoadingUI"));
        // The list's back key closes the list, not the screen.
        app.Frames(40);  // the button's click cool-down
        ASSERT_TRUE(app.Tap(kSetting, "Content/Language/bg/BtnLanguage"));
        ASSERT_TRUE(Visible(kSetting, "LanguageList"));
        app.Key(engine::Key::Escape);
        app.Frames(2);
        EXPECT_FALSE(Visible(kSetting, "LanguageList"));
        EXPECT_TRUE(AppDriver::Showing(kSetting));
    }
    {
        AppDriver app(dir.path, noLang);
        ASSERT_TRUE(app.WaitForMenu());
        OpenSettings(app);
        EXPECT_EQ(SettingTitle(), "设置") << "the choice is kept for the next start";
    }
    {
        AppConfig english;
        english.lang = "en";
        AppDriver app(dir.path, english);
        ASSERT_TRUE(app.WaitForMenu());
        OpenSettings(app);
        EXPECT_EQ(SettingTitle(), "Settings") << "--lang decides the run";
        EXPECT_EQ(engine::PrefsStore::Current().GetString(LanguageSetting::KEY_LANGUAGE), "zh")
            << "and leaves the stored choice alone";
        // A choice made on the screen takes effect even in a run started with --lang: the title
        // turns Japanese instead of staying English.
        PickLanguage(app, "System");
        ASSERT_TRUE(WaitForRebuild(app));
        EXPECT_EQ(SettingTitle(), "設定") << "back to the system's language";
        EXPECT_EQ(engine::PrefsStore::Current().GetString(LanguageSetting::KEY_LANGUAGE), "");
    }
}

TEST(SettingE2E, RowsLeadToThePlacementScreenThePagesAndTheLogout) {
    testsupport::TempDir dir;
    std::vector<std::string> opened;
    std::unique_ptr<engine::Share> previous =
        engine::Share::Install(std::make_unique<RecordingShare>(opened));
    struct Restore {
        std::unique_ptr<engine::Share>& previous;
        ~Restore() { engine::Share::Install(std::move(previous)); }
    } restore{previous};
    AppDriver app(dir.path);
    ASSERT_TRUE(app.WaitForMenu());
    OpenSettings(app);
    EXPECT_FALSE(Visible(kSetting, "Content/DeleteAccount")) << "the delete-account row is hidden";
    EXPECT_FALSE(Visible(kSetting, "Content/Logout")) << "a guest has nothing to log out of";

    ASSERT_TRUE(app.Tap(kSetting, "Content/TermsOfUse/BtnTermsOfUse"));
    ASSERT_TRUE(app.Tap(kSetting, "Content/PrivacyPolicy/BtnPrivacyPolicy"));
    // Comparing the whole list fixes the order of the two pages and shows that each tap opened
    // just one.
    EXPECT_EQ(opened, (std::vector<std::string>{Const::LegalInfo::TermsUrl, Const::LegalInfo::PrivacyUrl}));
    EXPECT_TRUE(AppDriver::Showing(kSetting)) << "the pages open beside the game";

    // A logged-in player sees the row at once and is logged out by it.
    UserManager::Instance().IsLogin = true;
    // The flag is set by hand here, so the message announcing it has to be sent by hand too; the
    // open screen then has one frame to show the row.
    MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, true);
    app.Frames(1);
    ASSERT_TRUE(Visible(kSetting, "Content/Logout"));
    ASSERT_TRUE(app.Tap(kSetting, "Content/Logout/BtnLogout"));
    // No frames are run between the tap and these checks, so the logout and the hiding of its row
    // must be complete when Tap returns.
    EXPECT_FALSE(UserManager::Instance().IsLogin);
    EXPECT_FALSE(Visible(kSetting, "Content/Logout"));

    ASSERT_TRUE(app.Tap(kSetting, "Content/BtnSlide/BtnSlide"));
    app.Frames(30);
    EXPECT_TRUE(AppDriver::Showing("BtnSettingUI"));
    EXPECT_FALSE(AppDriver::Showing(kSetting));
    EXPECT_FALSE(AppDriver::Showing("MenuUI"));
    ASSERT_TRUE(app.Tap("BtnSettingUI", "Save"));
    app.Frames(30);
    EXPECT_TRUE(AppDriver::Showing("MenuUI"));
}

TEST(SettingE2E, ThemeChooserAppearsOnceOnTheSecondMenuVisit) {
    testsupport::TempDir dir;
    AppConfig config;
    config.theme = 0;
    // The same configuration serves all three starts, so the different outcomes come from what the
    // earlier starts left in the directory.
    config.themeChooserSeen = false;
    // The store is looked up on each call, because the lambda is used under more than one driver.
    // A key that was never written reads as 0, the same as not shown.
    auto chooserKey = [] {
        return engine::PrefsStore::Current().GetInt(ThemeManager::KEY_HAS_CHOOSE_THEME, 0);
    };
    {
        AppDriver app(dir.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        // An absence means something only after the chooser has had time to appear. The second
        // start must show it within the same number, 30.
        app.Frames(30);
        EXPECT_FALSE(AppDriver::Showing("ChooseThemeUI")) << "not on the very first visit";
        EXPECT_EQ(chooserKey(), 0);
    }
    {
        AppDriver app(dir.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("ChooseThemeUI"); }, 30));
        EXPECT_EQ(chooserKey(), 1) << "recorded once really shown";
        app.Frames(30);  // the pop-in
        ASSERT_TRUE(app.Tap("ChooseThemeUI", "BG/Close"));
        app.Frames(30);
        EXPECT_FALSE(AppDriver::Showing("ChooseThemeUI"));
        EXPECT_EQ(ThemeManager::Instance().ThemeIndex(), 0) << "closing keeps the theme";
        // Back from a game is another menu visit: no chooser.
        ASSERT_TRUE(app.EnterMode("Modes/Classic"));
        // In a game the back key brings up the pause screen, whose Home button leads to the menu.
        app.Key(engine::Key::Escape);
        app.Frames(30);
        ASSERT_TRUE(app.Tap("PauseUI", "BG/Home"));
        ASSERT_TRUE(app.WaitForMenu());
        app.Frames(30);
        EXPECT_FALSE(AppDriver::Showing("ChooseThemeUI"));
    }
    AppDriver app(dir.path, config);
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("ChooseThemeUI")) << "never again";
}

TEST(SettingE2E, SecondThemeTakenFromTheChooser) {
    testsupport::TempDir dir;
    AppConfig config;
    config.theme = 0;
    config.themeChooserSeen = false;
    {
        // This start only uses up the first menu visit, as the chooser is offered on the second.
        AppDriver first(dir.path, config);
        ASSERT_TRUE(first.WaitForMenu());
    }
    AppDriver app(dir.path, config);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("ChooseThemeUI"); }, 30));
    app.Frames(30);
    ASSERT_TRUE(app.Tap("ChooseThemeUI", "BG/Theme02"));
    // The helper also waits for the settings screen, so a theme taken from the chooser is expected
    // to end with that screen over the menu, although it was not open before.
    ASSERT_TRUE(WaitForRebuild(app));
    EXPECT_EQ(ThemeManager::Instance().ThemeIndex(), 1);
    EXPECT_FALSE(AppDriver::Showing("ChooseThemeUI"));
}

}  // namespace
