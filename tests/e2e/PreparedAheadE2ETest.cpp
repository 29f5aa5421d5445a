// The game screen and the level run's panel are built and drawn into textures while the menu shows; the
// texts they are made with must be the texts the first game frame shows (the wheel offer's name, the gift
// box's count, the zeros of a new run written as the game writes them), or that frame lays them out anew.
// The achievement reward box and banner are built ahead over the game with the achievement most likely
// completed next; another one completed, before or after that preparation ended, shows its own texts whole.
// Screens built ahead from the menu and its screens open with the pixels of an opening with nothing made
// ahead.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/NumNode.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "meta/AchieveManager.h"
#include "support/AppDriver.h"
#include "support/FullDrawing.h"

namespace {

using testsupport::AppDriver;

std::string SceneText(const char* path) {
    return AppDriver::TextOf(engine::World::Current()->Find(path));
}

TEST(PreparedAheadE2E, TheFirstGameFrameShowsTheTextsPreparedOnTheMenu) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(120);  // the player reads the menu; the likely next screens are built meanwhile
    ASSERT_TRUE(UIManager::Instance()->IsUILoad("GameUI"));
    ASSERT_FALSE(AppDriver::Showing("GameUI"));

    const char* screenTexts[] = {"Roulette/Name", "BoxProgress", "Score"};
    const char* panelTexts[] = {"/Map_NewClassic/Panel/Score", "/Map_NewClassic/Panel/Best/Value"};
    std::map<std::string, std::string> prepared;
    for (const char* path : screenTexts) prepared[path] = AppDriver::TextAt("GameUI", path);
    for (const char* path : panelTexts) prepared[path] = SceneText(path);
    EXPECT_NE(prepared["Roulette/Name"], "") << "the wheel tile's name is known before the screen opens";

    ASSERT_TRUE(app.Tap("MenuUI", "Modes/Classic"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
    for (const char* path : screenTexts) EXPECT_EQ(AppDriver::TextAt("GameUI", path), prepared[path]) << path;
    for (const char* path : panelTexts) EXPECT_EQ(SceneText(path), prepared[path]) << path;
}

// The screens opened from the menu and from the screens it opens, built and drawn ahead, show on every
// frame of their opening exactly the pixels they show when opened with nothing made ahead.
TEST(PreparedAheadE2E, ScreensBuiltAheadOpenWithThePixelsOfAFreshOpening) {
    struct Case {
        const char* parent;  // shown a second before ("MenuUI": the menu itself)
        const char* screen;
    };
    const Case cases[] = {
        {"MenuUI", "EasyGuideUI"}, {"SettingUI", "BtnSettingUI"}, {"AchievementUI", "AchievementDesUI"}};
    constexpr int kW = 360, kH = 640, kFrames = 24;
    // The frames of the opening, each frame's pixels; whether the screen's tree was built before it opened.
    auto open = [&](const Case& c, bool ahead, bool& wasBuilt) {
        testsupport::TempDir work;
        testsupport::AppConfig config;
        config.render = true;
        config.width = kW;
        config.height = kH;
        AppDriver app(work.path, config);
        EXPECT_TRUE(app.WaitForMenu());
        UIManager* ui = UIManager::Instance();
        if (!ahead) {
            // Nothing more built ahead; what the menu built already goes, and with it every texture the
            // frame does not draw.
            ui->SetPrepareAhead({});
            app.Frames(60);
            if (ui->IsUILoad(c.screen)) ui->DestoryGameUI(c.screen);
            app.Frames(2);
            auto* r = dynamic_cast<engine::SdlRenderer*>(app.host->renderer());
            EXPECT_NE(r, nullptr);
            if (r) {
                const size_t budget = r->cacheBudgetBytes;
                r->cacheBudgetBytes = 0;
                r->Invalidate();
                app.Frame();
                r->cacheBudgetBytes = budget;
            }
        }
        app.Frames(60);
        if (std::string(c.parent) != "MenuUI") ScreenCalls::ShowUI(c.parent);
        app.Frames(60);
        wasBuilt = ui->IsUILoad(c.screen);
        const AchievementData* row = ConfigManger::Instance().AchievementData->GetData(1001);
        EXPECT_NE(row, nullptr);
        // The achievement's row, or "not in a game" for the easy mode's guide and the buttons page.
        if (std::string(c.screen) == "AchievementDesUI")
            ScreenCalls::ShowUI(c.screen, {row});
        else
            ScreenCalls::ShowUI(c.screen, {false});
        std::vector<std::vector<engine::Color32>> frames;
        for (int f = 0; f < kFrames; ++f) {
            app.Frame();
            std::vector<engine::Color32> px(static_cast<size_t>(kW) * kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = app.host->Pixel(x, y);
            frames.push_back(std::move(px));
        }
        EXPECT_TRUE(AppDriver::Showing(c.screen));
        return frames;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        bool builtAhead = false, builtFresh = true;
        const auto prepared = open(c, true, builtAhead);
        const auto fresh = open(c, false, builtFresh);
        EXPECT_TRUE(builtAhead) << "built while " << c.parent << " showed";
        EXPECT_FALSE(builtFresh);
        ASSERT_EQ(prepared.size(), fresh.size());
        for (size_t f = 0; f < prepared.size(); ++f) {
            int differing = 0;
            for (size_t i = 0; i < prepared[f].size(); ++i) differing += !(prepared[f][i] == fresh[f][i]);
            EXPECT_EQ(differing, 0) << "frame " << f;
        }
    }
}

TEST(PreparedAheadE2E, AnAchievementOtherThanTheOnePreparedShowsItsOwnBoxAndBannerWholeOnItsFirstFrame) {
    // Opened in the game's second frame (nothing built yet), in the frame after both were built, and once
    // their preparation has long ended.
    enum When { AtOnce, JustBuilt, LongAfter };
    for (const When when : {AtOnce, JustBuilt, LongAfter}) {
        SCOPED_TRACE(testing::Message() << "case " << when);
        testsupport::TempDir work;
        testsupport::AppConfig config;
        config.render = true;
        AppDriver app(work.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.Tap("MenuUI", "Modes/Classic"));
        ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("GameUI"); }, 60));
        UIManager* ui = UIManager::Instance();
        auto built = [ui] { return ui->IsUILoad("AchievementRewardUI") && ui->IsUILoad("AchievementTipUI"); };
        const ::AchievementData* guessed = AchieveManager::Instance().LikelyNext();
        ASSERT_NE(guessed, nullptr);
        if (when == AtOnce) {
            app.Frame();
            ASSERT_FALSE(built());
        } else if (when == JustBuilt) {
            ASSERT_TRUE(app.RunUntil(built, 120)) << "built soon after the game screen, before the menu's";
        } else {
            app.Frames(240);
            ASSERT_TRUE(built());
            EXPECT_FALSE(engine::World::Current()->HasPrepareAhead()) << "everything is prepared by now";
        }
        if (built()) {
            EXPECT_EQ(AppDriver::TextAt("AchievementRewardUI", "Mask/Name"), guessed->Name());
            EXPECT_EQ(AppDriver::TextAt("AchievementTipUI", "Banner/Title"), guessed->Name());
        }
        const ::AchievementData* other = nullptr;
        for (const ::AchievementData* row : ConfigManger::Instance().AchievementData->GetDataList())
            if (!other && row->Name() != guessed->Name() && row->Icon != guessed->Icon) other = row;
        ASSERT_NE(other, nullptr);
        ScreenCalls::ShowUI("AchievementRewardUI", {other});
        ScreenCalls::ShowUI("AchievementTipUI", {other});
        app.Frame();
        EXPECT_EQ(AppDriver::TextAt("AchievementRewardUI", "Mask/Name"), other->Name());
        EXPECT_EQ(AppDriver::TextAt("AchievementTipUI", "Banner/Title"), other->Name());
        EXPECT_EQ(AppDriver::TextAt("AchievementTipUI", "Banner/Text"), other->DesEnd());
        auto* icon = AppDriver::UINode("AchievementTipUI", "Banner/Icon")->GetComponent<engine::Image>();
        EXPECT_EQ(icon->sprite(), other->Icon);
        auto* r = dynamic_cast<engine::SdlRenderer*>(app.host->renderer());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(testsupport::DifferencesFromFullDrawing(*app.host, *r, config.width, config.height,
                                                          testsupport::FullDrawing::Fast),
                  0);
    }
}

// The dialogs of one mode are built ahead over a game of that mode only: the Classic run's end (its score as
// it stands, the digits' pictures) and the Dynamic refresh offer (the multiple on offer). Opened with
// other figures than those prepared, the run's end shows its own, whole, on its first frame.
TEST(PreparedAheadE2E, EachModesOwnDialogIsBuiltAheadOverAGameOfThatModeOnly) {
    const struct {
        const char* button;
        const char* built;
        const char* notBuilt;
    } cases[] = {{"Modes/Classic", "NewClassicLoseUI", "DynamicRefreshUI"},
                 {"Modes/Dynamic", "DynamicRefreshUI", "NewClassicLoseUI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        testsupport::TempDir work;
        testsupport::AppConfig config;
        config.render = true;
        AppDriver app(work.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode(c.button));
        for (int i = 0; i < 240; ++i) {
            for (std::string name : std::vector<std::string>(UIManager::Instance()->ShowingViews()))
                if (name != "GameUI") UIManager::Instance()->CloseGameUI(name);
            app.Frame();
        }
        UIManager* ui = UIManager::Instance();
        EXPECT_TRUE(ui->IsUILoad(c.built));
        EXPECT_FALSE(ui->IsUILoad(c.notBuilt));
        if (std::string(c.built) != "NewClassicLoseUI") continue;
        EXPECT_EQ(AppDriver::TextAt("NewClassicLoseUI", "Content/Score"), "0");
        ScreenCalls::ShowUI("NewClassicLoseUI", {4321, false, std::vector<NumNode*>{}});
        app.Frame();
        EXPECT_EQ(AppDriver::TextAt("NewClassicLoseUI", "Content/Score"), "4321");
        auto* r = dynamic_cast<engine::SdlRenderer*>(app.host->renderer());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(testsupport::DifferencesFromFullDrawing(*app.host, *r, config.width, config.height,
                                                          testsupport::FullDrawing::Fast),
                  0);
    }
}

}  // namespace
