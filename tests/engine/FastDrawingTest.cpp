// The fast drawing paths (cut opaque fills, copies of only the inked part of a texture, skipped unchanged
// frames, frames drawn again only where they changed, a scrolled list's pixels moved, the still screen under
// a veil kept as a snapshot) against the plain reference drawing: the same scene, frame after frame, must
// give the same pixels, and what a frame reports as changed must hold every pixel that changed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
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
    Node* rows = nullptr;  // the scrolled content of a list
    Text* rowText = nullptr;
    Node* veil = nullptr;
    Image* veilImage = nullptr;
    Node* dialog = nullptr;
    Node* toast = nullptr;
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

    // A list under a mask with an opaque backdrop of its own (on whole pixels, so the backdrop covers the
    // mask to its edges), partly under the popup above; its rows mix fills, pictures at their size, stretched
    // and tinted, texts and a rotated part.
    Node* list = Place(canvas, "List", {20, 1012, 680, 250});
    list->AddComponent<Image>()->SetColor(Color(0.97f, 0.96f, 0.99f, 1));
    list->AddComponent<RectMask>();
    s.rows = Place(list, "Rows", {0, 0, 680, 1200});
    for (int i = 0; i < 24; ++i) {
        Node* row = Place(s.rows, "Row", {6, 4.0f + i * 50, 668, 46});
        row->AddComponent<Image>()->SetColor(Color(0.8f, 0.85f - i * 0.01f, 0.9f, i % 3 ? 1.0f : 0.7f));
        Place(row, "Icon", {4, 3, 40, 40})->AddComponent<Image>()->SetSprite("disc");
        auto* wide = Place(row, "Wide", {60.5f, 5, 90.5f, 36})->AddComponent<Image>();
        wide->SetSprite("disc");
        wide->SetColor(Color(0.9f, 0.4f, 0.3f, 0.9f));
        auto* label = Place(row, "Label", {170, 2, 300, 42})->AddComponent<Text>();
        label->SetText("Row " + std::to_string(i + 1));
        label->SetFontSize(26);
        if (i == 2) s.rowText = label;
        if (i % 5 == 1) {
            Node* tilted = Place(row, "Tilted", {520, 8, 60, 30});
            tilted->rect().SetRotation(-11);
            tilted->AddComponent<Image>()->SetColor(Color(0.2f, 0.6f, 0.4f, 0.85f));
        }
    }

    // A dialog's full-screen translucent veil over everything, off until a frame shows it.
    s.veil = Place(canvas, "Veil", {0, 0, 720, 1280});
    s.veil->AddComponent<Canvas>()->sortOrder = 10;
    s.veilImage = s.veil->AddComponent<Image>();
    s.veilImage->SetColor(Color(0, 0, 0, 0.1f));
    s.dialog = Place(s.veil, "Dialog", {110, 400, 500, 300});
    s.dialog->AddComponent<Image>()->SetColor(Color(1, 0.98f, 0.94f, 1));
    Place(s.dialog, "Title", {20, 20, 460, 60})->AddComponent<Text>()->SetText("Paused");
    s.veil->SetActive(false);

    // A small banner over everything, drawn last: showing it only adds to the frame.
    s.toast = Place(canvas, "Toast", {160, 60, 400, 90});
    s.toast->AddComponent<Canvas>()->sortOrder = 20;
    s.toast->AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.75f));
    Place(s.toast, "Text", {10, 10, 380, 70})->AddComponent<Text>()->SetText("Well done");
    s.toast->SetActive(false);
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
        fastRenderer = dynamic_cast<SdlRenderer*>(fast->renderer());
        ASSERT_NE(fastRenderer, nullptr);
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
    // How the fast renderer is expected to draw a frame.
    enum class Way { Any, Skipped, Full, Part, Scrolled, FromSnapshot };
    // Applies a change to both scenes, draws a frame on both and compares every pixel; every pixel the fast
    // drawing changed must lie in the damage it reports.
    void FrameBoth(const std::function<void(Scene&)>& change, const char* what, Way way = Way::Any) {
        for (auto& s : scenes) change(s);
        const SdlRenderer& r = *fastRenderer;
        const uint64_t drawn = r.framesDrawn, skipped = r.framesSkipped, part = r.framesPartial,
                       scrolled = r.framesScrolled, snap = r.framesFromSnapshot;
        reference->Frame();
        fast->Frame();
        int differing = 0, firstX = -1, firstY = -1, outside = 0, outX = -1, outY = -1;
        const std::vector<SDL_Rect>& damage = r.LastDamage();
        std::vector<Color32> now(static_cast<size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color32 p = fast->Pixel(x, y);
                now[static_cast<size_t>(y) * kW + x] = p;
                if (!(reference->Pixel(x, y) == p) && differing++ == 0) firstX = x, firstY = y;
                if (shown.empty() || p == shown[static_cast<size_t>(y) * kW + x]) continue;
                const SDL_Point at{x, y};
                bool in = false;
                for (const SDL_Rect& d : damage) in = in || SDL_PointInRect(&at, &d);
                if (!in && outside++ == 0) outX = x, outY = y;
            }
        shown.swap(now);
        EXPECT_EQ(differing, 0) << what << ": first difference at " << firstX << "," << firstY;
        EXPECT_EQ(outside, 0) << what << ": a change outside the damage at " << outX << "," << outY;
        for (size_t i = 0; i < damage.size(); ++i) {
            const SDL_Rect whole{0, 0, kW, kH};
            SDL_Rect in;
            EXPECT_TRUE(SDL_IntersectRect(&damage[i], &whole, &in) && in.w == damage[i].w &&
                        in.h == damage[i].h)
                << what << ": damage past the target";
            for (size_t j = i + 1; j < damage.size(); ++j)
                EXPECT_FALSE(SDL_HasIntersection(&damage[i], &damage[j])) << what << ": damage rects overlap";
        }
        const bool wasSkipped = r.framesSkipped > skipped, wasPart = r.framesPartial > part;
        switch (way) {
            case Way::Any:
                break;
            case Way::Skipped:
                EXPECT_TRUE(wasSkipped && damage.empty()) << what << ": not skipped";
                break;
            case Way::Full:
                EXPECT_TRUE(r.framesDrawn > drawn && !wasPart && damage.size() == 1 && damage[0].w == kW &&
                            damage[0].h == kH)
                    << what << ": not drawn in full";
                break;
            case Way::Part:
                EXPECT_TRUE(wasPart) << what << ": not drawn in part";
                break;
            case Way::Scrolled:
                EXPECT_TRUE(wasPart && r.framesScrolled > scrolled)
                    << what << ": the list's pixels did not move";
                break;
            case Way::FromSnapshot:
                EXPECT_GT(r.framesFromSnapshot, snap) << what << ": not started from the snapshot";
                break;
        }
    }
    static constexpr int kW = 720, kH = 1280;
    SdlRenderer* fastRenderer = nullptr;
    std::vector<Color32> shown;  // the fast target's pixels after the last frame
    fs::path dir;
    std::unique_ptr<HeadlessHost> reference, fast;
    std::vector<Scene> scenes;
};

TEST_F(FastDrawingTest, EveryFrameMatchesThePlainDrawing) {
    auto scrollTo = [](float y) { return [y](Scene& s) { s.rows->rect().SetAnchoredPosition({0, y}); }; };
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
        Way way;
    } frames[] = {
        {"first frame", [](Scene&) {}, Way::Full},
        {"unchanged frame", [](Scene&) {}, Way::Skipped},
        {"moved by a fraction",
         [](Scene& s) {
             s.mover->rect().SetAnchoredPosition({311.37f, -925.5f});
         },
         Way::Part},
        {"new text", [](Scene& s) { s.score->SetText("Score <b>12345</b>"); }, Way::Part},
        {"unchanged after a change", [](Scene&) {}, Way::Skipped},
        {"group alpha", [](Scene& s) { s.group->SetAlpha(0.2f); }, Way::Part},
        {"fill colour", [](Scene& s) { s.fill->SetColor(Color(0.5f, 0.1f, 0.6f, 1)); }, Way::Part},
        {"masked child moves",
         [](Scene& s) {
             s.masked->rect().SetAnchoredPosition({-47.5f, 3});
         },
         Way::Part},
        {"hidden", [](Scene& s) { s.mover->SetActive(false); }, Way::Part},
        {"shown again", [](Scene& s) { s.mover->SetActive(true); }, Way::Part},
        {"banner shows on top", [](Scene& s) { s.toast->SetActive(true); }, Way::Part},
        {"banner hides", [](Scene& s) { s.toast->SetActive(false); }, Way::Part},
        {"two far apart parts change",
         [](Scene& s) {
             s.score->SetText("Score 7");
             s.masked->rect().SetAnchoredPosition({-20, 0});
         },
         Way::Part},
        {"list scrolls up", scrollTo(13), Way::Scrolled},
        {"list scrolls on", scrollTo(51), Way::Scrolled},
        {"list scrolls back down", scrollTo(20), Way::Scrolled},
        {"list scrolls past its top", scrollTo(-17), Way::Scrolled},
        {"list scrolls while a row changes",
         [](Scene& s) {
             s.rows->rect().SetAnchoredPosition({0, 30});
             s.rowText->SetText("Row <b>three</b>");
         },
         Way::Scrolled},
        {"list scrolls while a part moves over it",
         [&](Scene& s) {
             s.rows->rect().SetAnchoredPosition({0, 66});
             s.mover->rect().SetAnchoredPosition({311.37f, -1000});
         },
         Way::Scrolled},
        {"list scrolls by a fraction", scrollTo(80.5f), Way::Part},
        {"list scrolls by whole pixels from a fraction", scrollTo(95.5f), Way::Scrolled},
        {"list jumps farther than it is tall", scrollTo(700), Way::Part},
        {"veil shows", [](Scene& s) { s.veil->SetActive(true); }, Way::Any},
        {"veil darkens", [](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.3f)); }, Way::FromSnapshot},
        {"veil darkens more", [](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.5f)); },
         Way::FromSnapshot},
        {"dialog moves on the veil",
         [](Scene& s) {
             s.dialog->rect().SetAnchoredPosition({110, -380});
         },
         Way::FromSnapshot},
        {"a part under the veil moves",
         [](Scene& s) {
             s.mover->rect().SetAnchoredPosition({200, -930});
         },
         Way::Part},
        {"veil changes after the part under it moved",
         [](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.55f)); }, Way::Any},
        {"veil changes again over the still screen",
         [](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.6f)); }, Way::FromSnapshot},
        {"list scrolls under the veil", scrollTo(120), Way::Any},
        {"veil hides", [](Scene& s) { s.veil->SetActive(false); }, Way::Any},
        {"unchanged at the end", [](Scene&) {}, Way::Skipped},
    };
    for (auto& f : frames) FrameBoth(f.change, f.what, f.way);
}

// A target forgotten (a window uncovered) is drawn in full again, and the snapshot under a veil with it.
TEST_F(FastDrawingTest, AnInvalidatedTargetIsDrawnInFull) {
    FrameBoth([](Scene&) {}, "first frame", Way::Full);
    FrameBoth([](Scene& s) { s.veil->SetActive(true); }, "veil shows");
    FrameBoth([](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.3f)); }, "veil darkens",
              Way::FromSnapshot);
    fastRenderer->Invalidate();
    FrameBoth([](Scene&) {}, "invalidated", Way::Full);
    FrameBoth([](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.4f)); }, "veil after the invalidation");
}

// The copy kept under a veil, sized ahead in a frame's spare time, is still taken from the screen the veil
// first covers: the veil's frames match the plain drawing and start from it.
TEST_F(FastDrawingTest, AVeilOverASnapshotSizedAheadMatchesThePlainDrawing) {
    FrameBoth([](Scene&) {}, "first frame", Way::Full);
    fastRenderer->PrepareFrameBuffers();
    FrameBoth([](Scene& s) { s.score->SetText("Score 99"); }, "a change after the sizing", Way::Part);
    FrameBoth([](Scene& s) { s.veil->SetActive(true); }, "veil shows");
    FrameBoth([](Scene& s) { s.veilImage->SetColor(Color(0, 0, 0, 0.3f)); }, "veil darkens",
              Way::FromSnapshot);
}

}  // namespace

// A scroll view of rows alike but for their words, scrolled by exactly a row a frame, up and back: each
// row's backdrop and icons land on pixels just like those drawn there before, so the first parts of the
// list fit "no move" as well as "one row". The list's pixels must still move every frame, and every frame
// must match the plain drawing.
TEST(FastDrawingScroll, RowsAlikeScrolledByARowMoveTheirPixels) {
    constexpr float kStep = 50;
    struct Side {
        std::unique_ptr<HeadlessHost> host;
        Node* content = nullptr;
    };
    auto build = [](bool fastDrawing) {
        HeadlessConfig config;
        config.fastDrawing = fastDrawing;
        Side side{std::make_unique<HeadlessHost>(config)};
        side.host->world().SetBackgroundColor(Color(0.95f, 0.93f, 0.9f, 1));
        Node* canvas = side.host->world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        Node* view = Place(canvas, "List", {20, 100, 680, 1000});
        Node* viewport = Place(view, "Viewport", {0, 0, 680, 1000});
        viewport->AddComponent<Image>()->SetColor(Color(0.97f, 0.96f, 0.99f, 1));
        viewport->AddComponent<RectMask>();
        side.content = Place(viewport, "Content", {0, 0, 680, 40 * kStep});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = side.content;
        scroll->viewport = viewport;
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        for (int i = 0; i < 40; ++i) {
            Node* row = Place(side.content, "Row", {6, 2 + i * kStep, 668, kStep - 4});
            row->AddComponent<Image>()->SetColor(Color(0.8f, 0.85f, 0.9f, 1));
            for (int k = 0; k < 11; ++k)
                Place(row, "Dot", {8.0f + k * 22, 14, 16, 16})
                    ->AddComponent<Image>()
                    ->SetColor(Color(0.3f, 0.5f, 0.7f, 1));
            auto* label = Place(row, "Name", {270, 4, 300, 38})->AddComponent<Text>();
            label->SetText("Player " + std::to_string(i + 1));
            label->SetFontSize(26);
        }
        return side;
    };
    Side plain = build(false), fast = build(true);
    auto* r = dynamic_cast<SdlRenderer*>(fast.host->renderer());
    ASSERT_NE(r, nullptr);
    const float offsets[] = {0, kStep, 2 * kStep, 3 * kStep, 2 * kStep, kStep, 0};
    for (size_t f = 0; f < std::size(offsets); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " at " + std::to_string(offsets[f]));
        for (Side* s : {&plain, &fast}) s->content->rect().SetAnchoredPosition({0, offsets[f]});
        const uint64_t scrolled = r->framesScrolled;
        plain.host->Frame();
        fast.host->Frame();
        if (f > 0) {
            EXPECT_EQ(r->framesScrolled, scrolled + 1) << "drawn again instead of moved";
        }
        int differing = 0;
        for (int y = 0; y < 1280; y += 1)
            for (int x = 0; x < 720; ++x) differing += !(plain.host->Pixel(x, y) == fast.host->Pixel(x, y));
        EXPECT_EQ(differing, 0);
    }
}
