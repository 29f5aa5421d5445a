// Themes (applying paths and colours, switching and its rebuild of the screens), the first-day flag, the
// lifecycle relay with its two-frame re-enable, and the scene singleton's look-up.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/PrefsStore.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/LifecycleManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/UIManager.h"
#include "meta/screen/ScreenTable.h"
#include "support/SceneFixture.h"

namespace {

class ThemeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"UI/", "UI_pink/"})
            for (const char* s : {"LoadingUI", "MenuUI", "SettingUI"})
                fx.Write(std::string(folder) + s + ".json",
                         std::string(R"({"name":")") + s + R"(","children":[{"name":")" +
                             std::string(folder).substr(0, std::strlen(folder) - 1) + R"("}]})");
        ui = UIManager::Instance();
        ui->SetScreens(GameScreenTable());
        ui->Initialize();
        theme = &ThemeManager::Instance();
        theme->Initialize();
        theme->SceneLoader = [this](const std::string& scene, std::function<void()> done) {
            loads.push_back(scene);
            pending = std::move(done);
        };
    }
    void FinishLoad() {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done();
        fx.Seconds(1.05f);
    }
    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
    ThemeManager* theme = nullptr;
    std::vector<std::string> loads;
    std::function<void()> pending;
};

TEST_F(ThemeTest, FreshInstallLoadsTheFirstThemeAndEndsInTheMenu) {
    theme->LoadDefaultTheme();
    EXPECT_EQ(loads, (std::vector<std::string>{"Theme01"}));
    EXPECT_TRUE(ui->IsTheUIShowing("LoadingUI"));
    FinishLoad();
    EXPECT_FALSE(ui->IsTheUIShowing("LoadingUI"));
    EXPECT_TRUE(ui->IsTheUIShowing("MenuUI"));
    EXPECT_EQ(ui->UITemplatePath(), "UI/");
}

TEST_F(ThemeTest, SwitchingTwiceReturnsToTheFirstThemeRebuildingTheScreens) {
    theme->LoadDefaultTheme();
    FinishLoad();
    // A mark on the first theme's menu tree: the rebuilt menu must not carry it. (Comparing addresses could
    // not tell, since the new tree may be allocated where the old one was.)
    ASSERT_NE(ui->GetUITree("MenuUI"), nullptr);
    ui->GetUITree("MenuUI")->CreateChild("FirstThemeMark");
    theme->ChangeTheme();
    EXPECT_EQ(theme->ThemeIndex(), 1);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("_themeIndex"), 1);
    EXPECT_EQ(ui->UITemplatePath(), "UI_pink/");
    EXPECT_EQ(CommonFunction::SpritePath.get(), "Image_pink/{0}");
    EXPECT_EQ(Const::Color_InActive, engine::Color::FromHex(0xEAD5D3));
    EXPECT_EQ(Const::Color_Survival[8], engine::Color::FromHex(0x8C89AC));
    EXPECT_EQ(ThemeManager::TutorialTemplateName.get(), "Map_Tutorial_pink");
    fx.Frame();
    EXPECT_FALSE(ui->IsUILoad("MenuUI"));          // destroyed ...
    EXPECT_TRUE(ui->IsTheUIShowing("LoadingUI"));  // ... but the loading screen is kept
    FinishLoad();
    EXPECT_TRUE(ui->IsTheUIShowing("MenuUI"));
    EXPECT_TRUE(ui->IsTheUIShowing("SettingUI"));
    ASSERT_NE(ui->GetUITree("MenuUI"), nullptr);
    EXPECT_EQ(ui->GetUITree("MenuUI")->Find("FirstThemeMark"), nullptr);
    theme->ChangeTheme();
    FinishLoad();
    EXPECT_EQ(theme->ThemeIndex(), 0);
    EXPECT_EQ(loads, (std::vector<std::string>{"Theme01", "Theme02", "Theme01"}));
    EXPECT_EQ(Const::Color_Classic[2], engine::Color::FromHex(0xB9B15C));
}

// Every template carries a child named after its folder: the loading screen must come from the theme being
// loaded, at start-up and on a switch, or it shows the other theme's colours.
TEST_F(ThemeTest, TheLoadingScreenComesFromTheThemeBeingLoaded) {
    auto loadingFolder = [this]() -> std::string {
        engine::Node* tree = ui->GetUITree("LoadingUI");
        if (!tree) return "none";
        for (const char* folder : {"UI", "UI_pink"})
            if (tree->Find(folder)) return folder;
        return "unmarked";
    };
    theme->SetThemeIndex(1);
    theme->LoadDefaultTheme();
    EXPECT_TRUE(ui->IsTheUIShowing("LoadingUI"));
    EXPECT_EQ(loadingFolder(), "UI_pink");
    FinishLoad();
    theme->ChangeTheme();
    fx.Frame();
    EXPECT_TRUE(ui->IsTheUIShowing("LoadingUI"));
    EXPECT_EQ(loadingFolder(), "UI");
    FinishLoad();
    EXPECT_FALSE(ui->IsTheUIShowing("LoadingUI"));
}

TEST_F(ThemeTest, SetThemeToTheCurrentOneDoesNothing) {
    theme->SetTheme(0);
    EXPECT_TRUE(loads.empty());
}

// The chooser is offered once, counted as offered only when it really opened: while its screen cannot
// open, the menu's offer check goes on to its next offer and asks again next time.
TEST_F(ThemeTest, TheChooserCountsAsOfferedOnlyOnceItOpened) {
    EXPECT_FALSE(theme->ShowChooseTheme());
    EXPECT_FALSE(theme->HasChooseTheme());
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(ThemeManager::KEY_HAS_CHOOSE_THEME, 0), 0);
    EXPECT_FALSE(theme->ShowChooseTheme());  // still not offered

    fx.Write("UI/ChooseThemeUI.json", R"({"name":"ChooseThemeUI"})");
    EXPECT_TRUE(theme->ShowChooseTheme());
    EXPECT_TRUE(ui->IsTheUIShowing("ChooseThemeUI"));
    EXPECT_TRUE(theme->HasChooseTheme());
    EXPECT_FALSE(theme->ShowChooseTheme());  // once only
}

TEST(FirstDayLaunchGame, TrueOnTheDayOfTheFirstLaunchOnly) {
    testsupport::SceneFixture fx;
    FirstDayLaunchGame::Reset();
    EXPECT_TRUE(FirstDayLaunchGame::IsFirstDayLaunchGame());
    EXPECT_EQ(engine::PrefsStore::Current().GetString("launchDate"), FirstDayLaunchGame::TodayLongDate());
    // A stored date in another format (a language change) or of another day reads as a later day.
    engine::PrefsStore::Current().SetString("launchDate", "Monday, 01/01/24");
    FirstDayLaunchGame::Reset();
    EXPECT_FALSE(FirstDayLaunchGame::IsFirstDayLaunchGame());
    FirstDayLaunchGame::Reset();
}

TEST(LifecycleManager, RelaysWindowEventsOnceAndWaitsTwoFramesAfterAnAdvert) {
    testsupport::SceneFixture fx;
    LifecycleManager* life = LifecycleManager::Instance();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->node()->parent(), fx.world->Find("/Main"));
    EXPECT_EQ(life->node()->name(), "LifecycleManager");
    int fg = 0, bg = 0;
    life->OnEnterForground.AddListener([&] { ++fg; });
    life->OnEnterBackground.AddListener([&] { ++bg; });
    using E = engine::LifecycleEvent;
    life->OnWindowEvent(E::FocusLost);
    life->OnWindowEvent(E::Minimized);
    EXPECT_EQ(bg, 1);
    life->SetValidate(false);
    life->OnWindowEvent(E::Restored);
    EXPECT_EQ(fg, 0);
    life->SetValidate(true);
    fx.Frame();
    life->OnApplicationEnterForground();
    EXPECT_EQ(fg, 0);
    fx.Frame();
    life->OnApplicationEnterForground();
    EXPECT_EQ(fg, 1);
}

TEST(SceneSingleton, EmptyWithoutAMainObject) {
    engine::World world;
    world.MakeCurrent();
    EXPECT_EQ(LifecycleManager::Instance(), nullptr);
}

}  // namespace

#include "gameplay/Main.h"

namespace {
TEST(Main, FirstLaunchIsRecordedOnce) {
    testsupport::SceneFixture fx;
    EXPECT_TRUE(Main::RecordFirstLaunch());
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("MainIsFirstLaunchGame"), 1);
    EXPECT_FALSE(Main::RecordFirstLaunch());
    EXPECT_FALSE(Main::IsFirstLaunchGame.get());
}
}  // namespace
