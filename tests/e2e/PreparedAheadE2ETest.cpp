// The game screen and the level run's panel are built and drawn into textures while the menu shows; the
// texts they are made with must be the texts the first game frame shows (the wheel offer's name, the gift
// box's count, the zeros of a new run written as the game writes them), or that frame lays them out anew.
// The achievement reward box and banner are built ahead over the game with the achievement most likely
// completed next; another one completed, before or after that preparation ended, shows its own texts whole.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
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

}  // namespace
