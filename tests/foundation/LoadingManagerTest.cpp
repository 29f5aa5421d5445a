// The loading screen stays at least one second and until the work behind it is done.
#include <gtest/gtest.h>

#include "foundation/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "meta/screen/ScreenTable.h"
#include "support/SceneFixture.h"

namespace {

// Both cases run simulated frames until the loading screen goes away and read the frame count as
// time at 60 frames per second. With 0.2 s of work the close request comes at frame 12, yet the
// screen must last about 60 frames; with 3 s it must last about 180.
TEST(LoadingManager, ShowsForTheLongerOfOneSecondAndTheLoad) {
    struct Case {
        float loadSeconds;
        float expectedSeconds;
    };
    for (Case c : {Case{0.2f, 1.0f}, Case{3.0f, 3.0f}}) {
        SCOPED_TRACE(c.loadSeconds);
        testsupport::SceneFixture fx;
        fx.Write("UI/LoadingUI.json", R"({"name":"LoadingUI"})");
        UIManager* ui = UIManager::Instance();
        ui->SetScreens(GameScreenTable());
        ui->Initialize();
        LoadingManager* loading = LoadingManager::Instance();
        ASSERT_NE(loading, nullptr);
        loading->ShowLoading();
        // Adding 0.5 before the cast rounds to the nearest frame, so 0.2 s gives 12 even if the
        // float product falls just short.
        int loadFrames = static_cast<int>(c.loadSeconds * 60 + 0.5f);
        int frames = 0;
        // The limit of 600 frames, ten seconds, makes a screen that never closes fail the check
        // below instead of hanging the test.
        while (ui->IsTheUIShowing("LoadingUI") && frames < 600) {
            fx.Frame();
            ++frames;
            if (frames == loadFrames) loading->CloseLoading();
        }
        EXPECT_NEAR(frames / 60.0f, c.expectedSeconds, 1.5f / 60);
    }
}

TEST(LoadingManager, ASecondLoadingWaitsForItsOwnWork) {
    testsupport::SceneFixture fx;
    fx.Write("UI/LoadingUI.json", R"({"name":"LoadingUI"})");
    UIManager* ui = UIManager::Instance();
    ui->SetScreens(GameScreenTable());
    ui->Initialize();
    LoadingManager* loading = LoadingManager::Instance();
    loading->ShowLoading();
    loading->CloseLoading();
    fx.Seconds(1.05f);
    EXPECT_FALSE(ui->IsTheUIShowing("LoadingUI"));
    loading->ShowLoading();
    // Two seconds is past the minimum, so only the missing close can keep the screen up; the close
    // of the first loading must not count here.
    fx.Seconds(2.0f);
    EXPECT_TRUE(ui->IsTheUIShowing("LoadingUI"));
    loading->CloseLoading();
    // The minimum has already passed, so the close takes effect at once, without another frame.
    EXPECT_FALSE(ui->IsTheUIShowing("LoadingUI"));
}

}  // namespace
