// The drawn board while it scrolls, in the real game on the software target: a scroll frame moves the board's
// pixels and draws only the strip it uncovers and what changed, never the whole board, and what it shows is
// exactly the plain full drawing of the same frame, in both themes and on a scaled window, and also under
// the veil of the achievement reward box (the board keeps scrolling while a player waits to tap it away).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Random.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/view/BoardScene.h"
#include "support/AppDriver.h"
#include "support/FullDrawing.h"

namespace {

using testsupport::AppConfig;
using testsupport::AppDriver;
using testsupport::DifferencesFromFullDrawing;
using testsupport::FullDrawing;

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

TEST(BoardScrollDrawE2E, AScrollFrameDrawsTheStripAndWhatChangedOnly) {
    const struct {
        int theme, w, h;
        bool rewardBox;
    } cases[] = {{1, 720, 1280, false},
                 {2, 720, 1280, false},
                 {1, 900, 1600, false},
                 {1, 720, 1280, true},
                 {2, 900, 1600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << ", " << c.w << "x" << c.h
                                        << (c.rewardBox ? ", under the reward box" : ""));
        testsupport::TempDir work;
        AppConfig config;
        config.theme = c.theme;
        config.render = true;
        config.width = c.w;
        config.height = c.h;
        AppDriver app(work.path, config);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode("Modes/Easy"));
        // A board of 120 rows, settled at the top with nothing open over it.
        std::vector<int> nums(120 * 9);
        for (int& n : nums) n = Random::Range(1, 10);
        LevelManager::Instance().ResetCurMapFixed(nums);
        LevelManager::Instance().LevelStart();
        for (int i = 0; i < 60; ++i) {
            for (std::string name : std::vector<std::string>(UIManager::Instance()->ShowingViews()))
                if (name != "GameUI") UIManager::Instance()->CloseGameUI(name);
            app.Frame();
        }
        if (c.rewardBox) {
            const auto& rows = ConfigManger::Instance().AchievementData->GetDataList();
            ASSERT_FALSE(rows.empty());
            ASSERT_TRUE(ScreenCalls::ShowUI("AchievementRewardUI", {rows.front()}));
            app.Frames(120);  // the box has opened and waits for the tap
            ASSERT_TRUE(AppDriver::Showing("AchievementRewardUI"));
        }
        engine::Node* view = engine::World::Current()->Find("/Map_Classic/Scroll View");
        ASSERT_NE(view, nullptr);
        engine::ScrollRect* scroll = view->GetComponent<BoardRowView>()->Scroll();
        auto* r = dynamic_cast<engine::SdlRenderer*>(app.host->renderer());
        ASSERT_NE(r, nullptr);
        const engine::Rect vr = scroll->viewport->WorldRect();
        const engine::Vec2 a = app.host->world().WorldToScreen(vr.Min()),
                           b = app.host->world().WorldToScreen(vr.Max());
        const int64_t boardArea = static_cast<int64_t>((b.x - a.x) * (a.y - b.y));

        // Steps of a fling: a fraction of the list each frame, so the content's offset is rarely whole.
        float pos = 1.0f;
        int scrolled = 0;
        for (int frame = 0; frame < 24; ++frame) {
            pos -= frame < 12 ? 0.004f : -0.0027f;
            scroll->SetVerticalNormalizedPosition(pos);
            const uint64_t before = r->framesScrolled;
            app.Frame();
            if (r->framesScrolled > before) ++scrolled;
            int64_t drawn = 0;
            for (const SDL_Rect& d : r->LastRedrawn()) drawn += Area(d);
            // Under the box, what is drawn over the board is drawn again where it was and where it is: still
            // well under the whole screen, which is half as large again as the board.
            EXPECT_LT(drawn, c.rewardBox ? boardArea * 3 / 5 : boardArea / 4)
                << "frame " << frame << " drew " << drawn << " pixels";
            if (frame % 6 == 5) {
                // The box's lid is turned: the reference is the fast drawing in full there.
                EXPECT_EQ(DifferencesFromFullDrawing(*app.host, *r, c.w, c.h,
                                                     c.rewardBox ? FullDrawing::Fast : FullDrawing::Plain),
                          0)
                    << frame;
            }
        }
        EXPECT_EQ(scrolled, 24) << "every scroll frame moves the board's pixels";
    }
}

}  // namespace
