// The game screen and the level run's panel are built and drawn into textures while the menu shows; the
// texts they are made with must be the texts the first game frame shows (the wheel offer's name, the gift
// box's count, the zeros of a new run written as the game writes them), or that frame lays them out anew.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/World.h"
#include "support/AppDriver.h"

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

}  // namespace
