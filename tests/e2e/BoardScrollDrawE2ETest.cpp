// The drawn board while it scrolls, in the real game on the software target: a scroll frame moves the board's
// pixels and draws only the strip it uncovers and what changed, never the whole board, and what it shows is
// exactly the plain full drawing of the same frame, in both themes and on a scaled window.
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
#include "foundation/ui/UIManager.h"
#include "gameplay/view/BoardScene.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppConfig;
using testsupport::AppDriver;

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

std::vector<engine::Color32> Pixels(engine::HeadlessHost& host, int w, int h) {
    std::vector<engine::Color32> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = host.Pixel(x, y);
    return out;
}

// Draws the frame the target holds again, in full with the plain drawing, and counts the pixels that differ.
int DifferencesFromPlainDrawing(engine::HeadlessHost& host, engine::SdlRenderer& r, int w, int h) {
    const std::vector<engine::Color32> shown = Pixels(host, w, h);
    r.fastPaths = false;
    r.Invalidate();
    r.BeginFrame(host.world().backgroundColor());
    engine::RenderWorld(host.world(), r);
    r.EndFrame();
    const std::vector<engine::Color32> plain = Pixels(host, w, h);
    // The target holds the same frame again from the fast drawing, so the next frame starts from it.
    r.fastPaths = true;
    r.Invalidate();
    r.BeginFrame(host.world().backgroundColor());
    engine::RenderWorld(host.world(), r);
    r.EndFrame();
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += !(shown[i] == plain[i]);
    return differing;
}

TEST(BoardScrollDrawE2E, AScrollFrameDrawsTheStripAndWhatChangedOnly) {
    const struct { int theme, w, h; } cases[] = {{1, 720, 1280}, {2, 720, 1280}, {1, 900, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << ", " << c.w << "x" << c.h);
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
            EXPECT_LT(drawn, boardArea / 4) << "frame " << frame << " drew " << drawn << " pixels";
            if (frame % 6 == 5) EXPECT_EQ(DifferencesFromPlainDrawing(*app.host, *r, c.w, c.h), 0) << frame;
        }
        EXPECT_EQ(scrolled, 24) << "every scroll frame moves the board's pixels";
    }
}

}  // namespace
