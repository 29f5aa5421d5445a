// The fast drawing paths (cut opaque fills, copies of only the inked part of a texture, skipped unchanged
// frames) against the plain reference drawing: the same scene, frame after frame, must give the same pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Handles on the parts of the scene that the frames change.
struct Scene {
    Node* mover = nullptr;
    Text* score = nullptr;
    CanvasGroup* group = nullptr;
    Image* fill = nullptr;
    Node* masked = nullptr;
};

Node* Place(Node* parent, const char* name, Rect r) {
    Node* n = parent->CreateChild(name);
    n->rect().SetAnchors({0, 1}, {0, 1});
    n->rect().SetPivot({0, 1});
    n->rect().SetAnchoredPosition({r.x, -r.y});
    n->rect().SetSizeDelta({r.w, r.h});
    return n;
}

// Fills of every width and offset around SDL's 16-pixel blocks, at whole and fractional positions, blended
// and opaque; sprites at their own size and stretched; texts of each alignment, rich and wrapped; a mask
// cutting through fills and texts; group alpha; a rotated image (a general mesh); a nested canvas.
Scene Build(Node* canvas) {
    Scene s;
    for (int i = 0; i < 48; ++i) {
        float x = static_cast<float>(i % 8) * 87 + (i % 3) * 0.5f + (i % 5);
        float y = static_cast<float>(i / 8) * 30 + (i % 2) * 0.25f;
        float w = static_cast<float>(1 + i * 3 % 70) + (i % 4) * 0.3f;
        auto* img = Place(canvas, "Fill", {x, y, w, 26})->AddComponent<Image>();
        img->SetColor(Color(0.1f + i * 0.015f, 0.5f, 0.9f - i * 0.01f, i % 6 == 5 ? 0.6f : 1.0f));
    }
    for (int i = 0; i < 6; ++i) {
        auto* img = Place(canvas, "Disc", {20.0f + i * 110, 200, 64.0f + i * 4, 64.0f + (i % 2) * 10})
                        ->AddComponent<Image>();
        img->SetSprite("disc");
        if (i == 3) img->SetColor(Color(1, 0.5f, 0.5f, 0.7f));
        if (i == 4) img->SetColor(Color(0.55f, 0.47f, 0.63f, 1));  // tinted, opaque (how digits are drawn)
    }
    Place(canvas, "Stretched", {30.5f, 290.3f, 100.7f, 40.2f})->AddComponent<Image>()->SetSprite("disc");
    // Tinted at their own size from fractional positions, as the board's digits are drawn while scrolling.
    for (int i = 0; i < 3; ++i) {
        auto* img =
            Place(canvas, "Tinted", {160.6f + i * 50.3f, 290.45f + i * 0.3f, 46, 46})->AddComponent<Image>();
        img->SetSprite("disc");
        img->SetColor(Color(0.28f + i * 0.2f, 0.57f, 0.5f, i == 2 ? 0.8f : 1.0f));
    }
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    for (int i = 0; i < 6; ++i) {
        auto* t = Place(canvas, "Text", {20.0f + (i % 2) * 350, 350.0f + (i / 2) * 90, 330, 80})
                      ->AddComponent<Text>();
        t->SetText(i % 2 ? "Lv <b>" + std::to_string(i) + "</b> <color=#FF0000>red</color>"
                         : "Plain text 0123");
        t->SetFontSize(20.0f + i * 4);
        t->SetAlignment(anchors[i % 3]);
        t->SetWrap(i == 4);
        t->SetColor(Color(0.1f, 0.1f, 0.1f + i * 0.1f, 1));
    }
    s.score = Place(canvas, "Score", {40, 640, 300, 60})->AddComponent<Text>();
    s.score->SetText("Score 100");
    s.score->SetFontSize(40);

    Node* mask = Place(canvas, "Mask", {400.5f, 620.5f, 250.25f, 120.75f});
    mask->AddComponent<RectMask>();
    s.masked = Place(mask, "Masked", {-30, -20, 320, 100});
    s.masked->AddComponent<Image>()->SetColor(Color(0.9f, 0.2f, 0.2f, 1));
    auto* maskedText = Place(mask, "MaskedText", {-10, 90, 400, 50})->AddComponent<Text>();
    maskedText->SetText("Clipped words run past the edge");
    maskedText->SetFontSize(30);
    maskedText->SetWrap(false);

    Node* faded = Place(canvas, "Faded", {20, 780, 680, 120});
    s.group = faded->AddComponent<CanvasGroup>();
    s.group->SetAlpha(0.55f);
    s.fill = Place(faded, "Back", {0, 0, 680, 120})->AddComponent<Image>();
    s.fill->SetColor(Color(0.2f, 0.8f, 0.3f, 1));
    Place(faded, "Disc", {10, 10, 90, 90})->AddComponent<Image>()->SetSprite("disc");
    Place(faded, "Label", {120, 20, 400, 60})->AddComponent<Text>()->SetText("Half seen");

    s.mover = Place(canvas, "Mover", {300, 930, 123, 77});
    s.mover->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.9f, 1));
    Node* rotated = Place(canvas, "Rotated", {500, 950, 100, 60});
    rotated->rect().SetRotation(17);
    rotated->AddComponent<Image>()->SetColor(Color(0.9f, 0.6f, 0.1f, 0.8f));

    Node* top = Place(canvas, "Popup", {100, 1050, 500, 200});
    top->AddComponent<Canvas>()->sortOrder = 5;
    Place(top, "Panel", {13, 7, 477, 181})->AddComponent<Image>()->SetColor(Color(1, 1, 1, 1));
    Place(top, "Title", {20, 20, 460, 60})->AddComponent<Text>()->SetText("On top");
    return s;
}

class FastDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tenfold_fastdraw_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "disc.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <circle cx="50" cy="50" r="40" fill="#0000FF" fill-opacity="0.8"/></svg>)";
        Assets::ClearSpriteFolders();
        Assets::AddSpriteFolder(dir.string());
        HeadlessConfig plain;
        plain.fastDrawing = false;
        reference = std::make_unique<HeadlessHost>(plain);
        fast = std::make_unique<HeadlessHost>();
        for (auto* h : {reference.get(), fast.get()}) {
            h->world().SetBackgroundColor(Color(0.95f, 0.93f, 0.9f, 1));
            Node* canvas = h->world().CreateScene("S")->CreateRoot("UIRoot");
            canvas->AddComponent<Canvas>();
            scenes.push_back(Build(canvas));
        }
    }
    void TearDown() override {
        fast.reset();
        reference.reset();
        Assets::ClearSpriteFolders();
        fs::remove_all(dir);
    }
    // Applies a change to both scenes, draws a frame on both and compares every pixel.
    void FrameBoth(const std::function<void(Scene&)>& change, const char* what) {
        for (auto& s : scenes) change(s);
        reference->Frame();
        fast->Frame();
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x)
                if (!(reference->Pixel(x, y) == fast->Pixel(x, y)) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << what << ": first difference at " << firstX << "," << firstY;
    }
    fs::path dir;
    std::unique_ptr<HeadlessHost> reference, fast;
    std::vector<Scene> scenes;
};

TEST_F(FastDrawingTest, EveryFrameMatchesThePlainDrawing) {
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
    } frames[] = {
        {"first frame", [](Scene&) {}},
        {"unchanged frame", [](Scene&) {}},
        {"moved by a fraction",
         [](Scene& s) {
             s.mover->rect().SetAnchoredPosition({311.37f, -925.5f});
         }},
        {"new text", [](Scene& s) { s.score->SetText("Score <b>12345</b>"); }},
        {"unchanged after a change", [](Scene&) {}},
        {"group alpha", [](Scene& s) { s.group->SetAlpha(0.2f); }},
        {"fill colour", [](Scene& s) { s.fill->SetColor(Color(0.5f, 0.1f, 0.6f, 1)); }},
        {"masked child moves",
         [](Scene& s) {
             s.masked->rect().SetAnchoredPosition({-47.5f, 3});
         }},
        {"hidden", [](Scene& s) { s.mover->SetActive(false); }},
        {"shown again", [](Scene& s) { s.mover->SetActive(true); }},
    };
    for (auto& f : frames) FrameBoth(f.change, f.what);
}

}  // namespace
