// The first frame of a start is the loading screen alone: the theme scene, the menu and the first-launch
// tutorial come from the second frame on, so the window shows something as early as it can and nothing of
// the screens behind shows through on that frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "foundation/ThemeManager.h"
#include "support/AppDriver.h"
#include "support/ResourceTree.h"

namespace {

using testsupport::AppConfig;
using testsupport::AppDriver;

struct FirstFrameCase {
    const char* name;
    bool tutorial;        // a first launch that plays the tutorial, or one that opens the menu
    const char* arrives;  // the screen the start ends on
};

class FirstFrameE2E : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstFrameE2E, ShowsTheLoadingScreenAloneAndTheRestFollows) {
    const FirstFrameCase& c = GetParam();
    testsupport::TempDir work;
    AppConfig config;
    config.tutorial = c.tutorial;
    AppDriver app(work.path, config);
    app.Frame();
    EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"LoadingUI"});
    const std::string scene = ThemeManager::Instance().CurrentTheme().SceneName;
    EXPECT_EQ(engine::World::Current()->GetScene(scene), nullptr) << "the theme scene waits for frame two";
    app.Frame();
    EXPECT_NE(engine::World::Current()->GetScene(scene), nullptr);
    EXPECT_TRUE(
        app.RunUntil([&] { return AppDriver::Showing(c.arrives) && !AppDriver::Showing("LoadingUI"); }, 300));
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstFrameE2E,
                         ::testing::Values(FirstFrameCase{"Menu", false, "MenuUI"},
                                           FirstFrameCase{"Tutorial", true, "GuideUI"}),
                         [](const ::testing::TestParamInfo<FirstFrameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
