// Headless drawing end to end: a coloured image, an SVG sprite and CJK text drawn on the software renderer,
// saved as PNG and checked pixel by pixel; plus clipping by a mask and canvas-group alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/platform/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tenfold_render_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "disc.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <circle cx="50" cy="50" r="50" fill="#0000FF"/></svg>)";
        Assets::ClearSpriteFolders();
        Assets::AddSpriteFolder(dir.string());
        host = std::make_unique<HeadlessHost>();
        host->world().SetBackgroundColor(Color(1, 1, 1, 1));
        canvas = host->world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        host.reset();
        Assets::ClearSpriteFolders();
        fs::remove_all(dir);
    }
    // A child placed by its lower-left corner in world units.
    Node* Add(const char* name, Rect r) {
        Node* n = canvas->CreateChild(name);
        n->rect().SetAnchors({0, 0}, {0, 0});
        n->rect().SetPivot({0, 0});
        n->rect().SetAnchoredPosition({r.x, r.y});
        n->rect().SetSizeDelta({r.w, r.h});
        return n;
    }
    // A mask over a black square twice its size, and a black square beside it faded to half by a group.
    struct MaskScene {
        Node* mask;
        Node* faded;
        CanvasGroup* group;
    };
    MaskScene MaskedAndFaded() {
        Node* mask = Add("Mask", {100, 100, 100, 100});
        mask->AddComponent<RectMask>();
        Node* big = mask->CreateChild("Big");
        big->rect().SetSizeDelta({400, 400});
        big->AddComponent<Image>()->SetColor(Color(0, 0, 0, 1));
        Node* faded = Add("Faded", {400, 100, 100, 100});
        faded->AddComponent<Image>()->SetColor(Color(0, 0, 0, 1));
        CanvasGroup* group = faded->AddComponent<CanvasGroup>();
        group->SetAlpha(0.5f);
        return {mask, faded, group};
    }
    fs::path dir;
    std::unique_ptr<HeadlessHost> host;
    Node* canvas = nullptr;
};

TEST_F(RenderTest, ImageSpriteAndCjkTextReachThePng) {
    Add("Red", {0, 1180, 100, 100})->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    Add("Disc", {200, 1000, 200, 200})->AddComponent<Image>()->SetSprite("disc");
    auto* text = Add("Text", {0, 600, 720, 200})->AddComponent<Text>();
    text->SetText("数字配对 テンフォールド");
    text->SetFontSize(60);
    text->SetColor(Color(0, 0, 0, 1));
    host->Frame();
    std::string png = (dir / "frame.png").string();
    ASSERT_TRUE(host->SaveScreenshot(png));

    int w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(LoadPng(png, w, h, px));
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
    EXPECT_EQ(at(50, 50), (Color32{255, 0, 0, 255}));       // the red square, top-left of the screen
    EXPECT_EQ(at(300, 180), (Color32{0, 0, 255, 255}));     // centre of the disc (world y 1100 -> pixel 180)
    EXPECT_EQ(at(205, 85), (Color32{255, 255, 255, 255}));  // the disc's corner stays background
    // The text band (world y 600..800 -> pixels 480..680, text at the top) has dark glyph pixels.
    int dark = 0;
    for (int y = 480; y < 680; ++y)
        for (int x = 0; x < 720; ++x)
            if (at(x, y).r < 100) ++dark;
    EXPECT_GT(dark, 500);
    // The CJK glyphs are real glyphs (a fallback font), not empty boxes: the ideograph part is dense.
    int darkCjk = 0;
    for (int y = 480; y < 560; ++y)
        for (int x = 0; x < 240; ++x)
            if (at(x, y).r < 100) ++darkCjk;
    EXPECT_GT(darkCjk, 300);
}

TEST_F(RenderTest, MaskClipsAndGroupAlphaBlends) {
    MaskedAndFaded();
    host->Frame();
    EXPECT_EQ(host->Pixel(150, 1130).r, 0);    // inside the mask
    EXPECT_EQ(host->Pixel(250, 1130).r, 255);  // the child pokes out here but is clipped
    int r = host->Pixel(450, 1130).r;
    EXPECT_NEAR(r, 128, 2);  // half-transparent black over white
}

// The drawing pass finds masks, groups and pictures by what each node records of its components: a copy of
// a tree records them too, and a group taken off stops fading what it held.
TEST_F(RenderTest, CopiesClipAndFadeLikeTheirOriginalsAndARemovedGroupStopsFading) {
    auto [mask, faded, group] = MaskedAndFaded();
    Node* maskCopy = Node::Instantiate(*mask, canvas);
    maskCopy->rect().SetAnchoredPosition({100, 500});
    Node* fadedCopy = Node::Instantiate(*faded, canvas);
    fadedCopy->rect().SetAnchoredPosition({400, 500});
    Node::Destroy(group);
    host->Frame();
    EXPECT_EQ(host->Pixel(150, 730).r, 0);    // inside the copied mask
    EXPECT_EQ(host->Pixel(250, 730).r, 255);  // clipped by the copy
    EXPECT_NEAR(host->Pixel(450, 730).r, 128, 2);
    EXPECT_EQ(host->Pixel(450, 1130).r, 0) << "the original still fades without its group";
}

// A framed picture (10-pixel blue border, red inside) stretched to a wide rect: as it is, it keeps its
// proportions and leaves the rect's ends empty; sliced, its border keeps its width all round and only the
// red middle stretches.
TEST_F(RenderTest, SlicedPictureKeepsItsBorderAndFillsAStretchedRect) {
    std::ofstream(dir / "frame.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect width="100" height="100" fill="#0000FF"/><rect x="10" y="10" width="80" height="80" fill="#FF0000"/></svg>)";
    const struct {
        float slice;
        Color32 leftEnd, topEdge, insideLeftBorder;
    } cases[] = {
        {0, {255, 255, 255, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
        {20, {0, 0, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Node* n = Add("Frame", {60, 540, 600, 200});  // screen rows 540 to 740, columns 60 to 660
        auto* img = n->AddComponent<Image>();
        img->SetSprite("frame");
        img->SetSlice(c.slice);
        host->Frame();
        EXPECT_EQ(host->Pixel(65, 640), c.leftEnd) << "slice " << c.slice;
        EXPECT_EQ(host->Pixel(360, 545), c.topEdge) << "slice " << c.slice;
        EXPECT_EQ(host->Pixel(80, 640), c.insideLeftBorder) << "slice " << c.slice;
        EXPECT_EQ(host->Pixel(360, 640), (Color32{255, 0, 0, 255})) << "slice " << c.slice;
        Node::Destroy(n);
        host->Frame();
    }
}

// A picture drawn larger or smaller than its texture (a dialog scaling in): every stripe of four lands where
// it should, the half-transparent one blends with the background, a tint's alpha fades it all, and a mask
// clips the scaled copy.
TEST_F(RenderTest, ScaledPictureKeepsItsStripesBlendsAndClips) {
    std::ofstream(dir / "stripes.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
        <rect width="10" height="10" fill="#FF0000"/><rect x="10" width="10" height="10" fill="#00FF00"/>
        <rect x="20" width="10" height="10" fill="#0000FF"/>
        <rect x="30" width="10" height="10" fill="#000000" fill-opacity="0.5"/></svg>)";
    auto near = [](Color32 got, Color32 want) {
        return std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 &&
               std::abs(got.b - want.b) <= 1;
    };
    const struct {
        float scale, alpha;
        int firstX, step, row;  // screen column of the first stripe's middle, stripe width, a middle row
    } cases[] = {
        {3.0f, 1.0f, 315, 30, 665},
        {0.5f, 1.0f, 302, 5, 677},
        {3.0f, 0.5f, 315, 30, 665},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " alpha " << c.alpha);
        Node* n = Add("Stripes", {300, 600, 40, 10});  // world 300..340 x 600..610: screen rows 670 to 680
        auto* img = n->AddComponent<Image>();
        img->SetSprite("stripes");
        img->SetColor(Color(1, 1, 1, c.alpha));
        n->rect().SetLocalScale(c.scale);  // about the lower-left corner
        host->Frame();
        auto fade = [&](int v) {
            return static_cast<uint8_t>(std::lround(v * c.alpha + 255 * (1 - c.alpha)));
        };
        const Color32 want[] = {{255, fade(0), fade(0), 255},
                                {fade(0), 255, fade(0), 255},
                                {fade(0), fade(0), 255, 255},
                                {fade(128), fade(128), fade(128), 255}};
        for (int i = 0; i < 4; ++i) {
            Color32 got = host->Pixel(c.firstX + i * c.step, c.row);
            EXPECT_TRUE(near(got, want[i]))
                << "stripe " << i << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
        // Just beyond the scaled picture the background shows.
        EXPECT_EQ(host->Pixel(300 + static_cast<int>(40 * c.scale) + 2, c.row),
                  (Color32{255, 255, 255, 255}));
        Node::Destroy(n);
        host->Frame();
    }
    // Under a mask only the part inside it is drawn.
    Node* mask = Add("Mask", {300, 600, 60, 30});  // the first two stripes at three times their size
    mask->AddComponent<RectMask>();
    Node* n = mask->CreateChild("Stripes");
    n->rect().SetAnchors({0, 0}, {0, 0});
    n->rect().SetPivot({0, 0});
    n->rect().SetSizeDelta({40, 10});
    n->AddComponent<Image>()->SetSprite("stripes");
    n->rect().SetLocalScale(3.0f);
    host->Frame();
    EXPECT_TRUE(near(host->Pixel(345, 665), Color32{0, 255, 0, 255}));
    EXPECT_EQ(host->Pixel(375, 665), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderTest, MissingSpriteIsLoggedOnceAndDrawsNothing) {
    Add("Gone", {0, 0, 100, 100})->AddComponent<Image>()->SetSprite("no_such_picture");
    int errors = 0;
    auto prev = Log::SetSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error && m.find("no_such_picture") != std::string_view::npos) ++errors;
    });
    host->Run(3);
    Log::SetSink(prev);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(host->Pixel(50, 1230), (Color32{255, 255, 255, 255}));
}

// A window pulled wider than the portrait keeps the portrait layout, scaled by height and centred, with the
// background colour beside it; touches map into the layout and the bands touch nothing.
TEST(WideWindowTest, PortraitLayoutIsCentredBetweenBackgroundBands) {
    struct Case {
        int w, h;
        float scale, offset;
    };
    const Case cases[] = {
        {1280, 720, 720.0f / 1280.0f, 437},  // landscape: 405 px of layout in the middle
        {720, 1280, 1.0f, 0},                // the reference: no bands
        {720, 1600, 1.0f, 0},                // taller than the reference: more layout height, no bands
        {1000, 1280, 1.0f, 140},             // a little wider than the portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        HeadlessHost host(HeadlessConfig{c.w, c.h});
        host.world().SetBackgroundColor(Color(0, 0, 1, 1));
        Node* root = host.world().CreateScene("S")->CreateRoot("UIRoot");
        root->AddComponent<Canvas>();
        Node* full = root->CreateChild("Full");
        full->rect().Stretch();
        full->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
        // A child hanging out of the layout on the left must not paint the band.
        Node* spill = root->CreateChild("Spill");
        spill->rect().SetAnchors({0, 0.5f}, {0, 0.5f});
        spill->rect().SetSizeDelta({400, 100});
        spill->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
        int clicks = 0;
        full->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        host.Frame();

        EXPECT_FLOAT_EQ(host.world().scale(), c.scale);
        EXPECT_FLOAT_EQ(host.world().screenOffsetX(), c.offset);
        const Vec2 units = host.world().screenUnits();
        EXPECT_FLOAT_EQ(units.x, 720.0f);
        EXPECT_NEAR(units.y, c.h / c.scale, 0.01f);
        EXPECT_EQ(full->WorldRect().w, 720.0f);
        const Vec2 mid = host.world().WorldToScreen({360, units.y / 2});
        EXPECT_NEAR(mid.x, c.w / 2.0f, 1.0f);
        EXPECT_EQ(host.Pixel(c.w / 2 + 100, c.h / 4), (Color32{255, 0, 0, 255}));
        if (c.offset > 0) {
            EXPECT_EQ(host.Pixel(static_cast<int>(c.offset) / 2, c.h / 2), (Color32{0, 0, 255, 255}))
                << "band";
            EXPECT_EQ(host.Pixel(c.w - static_cast<int>(c.offset) / 2, c.h / 4), (Color32{0, 0, 255, 255}))
                << "band";
            host.Click(c.offset / 2, c.h / 4.0f);
            host.Frame();
            EXPECT_EQ(clicks, 0) << "a tap on the band touches nothing";
        }
        host.Click(c.w / 2.0f, c.h / 4.0f);
        host.Frame();
        EXPECT_EQ(clicks, 1);
    }
}

// Nodes placed far outside any window by a broken template (a huge anchor, position or size) reach the
// renderer clamped: every window size draws the frame, and the node in sight is still drawn where it is.
TEST(HugeGeometryTest, FarNodesDrawSafelyAtEveryWindowSize) {
    struct Case {
        int w, h;
    };
    const Case sizes[] = {{720, 1280}, {333, 777}, {1280, 720}, {37, 2000}};
    struct Far {
        Vec2 anchor, pos, size;
    };
    const Far far[] = {
        {{1e30f, 1e30f}, {0, 0}, {100, 100}},
        {{0, 0}, {-3e38f, 2e9f}, {100, 100}},
        {{0.5f, 0.5f}, {0, 0}, {3e38f, 3e38f}},
        {{-1e20f, 1e20f}, {1e20f, -1e20f}, {-1e25f, 1e25f}},
    };
    for (const Case& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        HeadlessHost host(HeadlessConfig{c.w, c.h});
        host.world().SetBackgroundColor(Color(1, 1, 1, 1));
        Node* root = host.world().CreateScene("S")->CreateRoot("UIRoot");
        root->AddComponent<Canvas>();
        for (const Far& f : far) {
            Node* n = root->CreateChild("Far");
            n->rect().SetAnchors(f.anchor, f.anchor);
            n->rect().SetAnchoredPosition(f.pos);
            n->rect().SetSizeDelta(f.size);
            n->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
            n->CreateChild("Masked")->AddComponent<RectMask>();
            Node* label = n->CreateChild("Label");
            label->rect().Stretch();
            label->AddComponent<Text>()->SetText("far");
        }
        Node* near = root->CreateChild("Near");
        near->rect().SetAnchors({0, 0}, {1, 1});
        near->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
        host.Frame();
        host.Frame();
        const Color32 centre = host.Pixel(c.w / 2, c.h / 2);
        EXPECT_EQ(centre.r, 255);
        EXPECT_EQ(centre.g, 0);
    }
}
