// Clock texts drawn from their characters' textures: the same pixels as the whole line drawn at once, at the
// window scales a player has and in each alignment, and no new texture when the clock shows a new time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// A 720-unit-wide canvas at the given window size, with one text over a coloured backdrop.
class ClockScene {
  public:
    ClockScene(int width, int height, TextAnchor align, bool wrap) {
        HeadlessConfig cfg;
        cfg.width = width;
        cfg.height = height;
        host = std::make_unique<HeadlessHost>(cfg);
        host->world().SetBackgroundColor(Color(0.93f, 0.95f, 0.9f, 1));
        Node* canvas = host->world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        Node* backdrop = canvas->CreateChild("Backdrop");
        backdrop->rect().SetSizeDelta({400, 200});
        backdrop->AddComponent<Image>()->SetColor(Color(0.2f, 0.3f, 0.6f, 1));
        Node* node = canvas->CreateChild("Clock");
        node->rect().SetSizeDelta({300, 60});
        text = node->AddComponent<Text>();
        text->SetFont("DejaVu Sans, Droid Sans Fallback");
        text->SetFontSize(32);
        text->SetColor(Color(0.42f, 0.48f, 0.35f, 1));
        text->SetAlignment(align);
        text->SetWrap(wrap);
    }
    ~ClockScene() { Text::glyphRuns = true; }

    // The frame's pixels around the text, drawn from the characters or as one line.
    std::vector<Color32> Draw(const std::string& shown, bool glyphRuns) {
        Text::glyphRuns = glyphRuns;
        text->SetText(shown);
        host->renderer()->Invalidate();
        host->Frame();
        std::vector<Color32> px;
        const int w = host->world().screenPixelWidth(), h = host->world().screenPixelHeight();
        for (int y = h / 2 - h / 20; y < h / 2 + h / 20; ++y)
            for (int x = w / 2 - w / 4; x < w / 2 + w / 4; ++x) px.push_back(host->Pixel(x, y));
        return px;
    }

    std::unique_ptr<HeadlessHost> host;
    Text* text = nullptr;
};

int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(TextGlyphRuns, AClockDrawnFromItsCharactersShowsThePixelsOfTheWholeLine) {
    struct Window {
        const char* name;
        int width, height;
    };
    const Window windows[] = {
        {"720x1280", 720, 1280}, {"540x960", 540, 960}, {"1080x1920", 1080, 1920}, {"405x720", 405, 720}};
    struct Layout {
        const char* name;
        TextAnchor align;
        bool wrap;
    };
    const Layout layouts[] = {{"left, wrapped (the game's clock)", TextAnchor::MiddleLeft, true},
                              {"left", TextAnchor::MiddleLeft, false},
                              {"centred", TextAnchor::MiddleCenter, false},
                              {"right", TextAnchor::MiddleRight, false},
                              {"upper left, wrapped", TextAnchor::UpperLeft, true}};
    const char* times[] = {"0:00:00", "1:23:45", "6:57:08", "9:59:59", "10:00:00", "1234567890"};
    for (const Window& window : windows) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(window.name) + ", " + layout.name);
            ClockScene scene(window.width, window.height, layout.align, layout.wrap);
            for (const char* shown : times) {
                const std::vector<Color32> whole = scene.Draw(shown, false);
                const std::vector<Color32> runs = scene.Draw(shown, true);
                EXPECT_EQ(Differing(whole, runs), 0) << shown;
            }
            // Drawn from its characters indeed: a time not shown before needs no texture.
            const int textures = scene.host->renderer()->CachedTextureCount();
            scene.Draw("0:98:76", true);
            EXPECT_EQ(scene.host->renderer()->CachedTextureCount(), textures);
        }
    }
}

TEST(TextGlyphRuns, ANewTimeMakesNoTextureOnceItsCharactersWereDrawn) {
    ClockScene scene(720, 1280, TextAnchor::MiddleLeft, true);
    scene.Draw("1:23:45", true);
    scene.Draw("6:78:90", true);
    const int textures = scene.host->renderer()->CachedTextureCount();
    for (const char* shown : {"0:00:01", "0:00:02", "5:43:21", "9:59:59"}) {
        scene.Draw(shown, true);
        EXPECT_EQ(scene.host->renderer()->CachedTextureCount(), textures) << shown;
    }
    // Any other text is one texture of its own, as before.
    scene.Draw("Paused", true);
    EXPECT_EQ(scene.host->renderer()->CachedTextureCount(), textures + 1);
}

}  // namespace
