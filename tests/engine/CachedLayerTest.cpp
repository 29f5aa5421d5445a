// A subtree drawn once into a layer and then drawn as that one texture, turned and scaled with its node: the
// layer must look like the subtree drawn as it is, at any angle; it is drawn again only when its content is
// renamed; one made ahead on a hidden tree, or held while the next is made, leaves nothing to make when it
// shows; a layer is made in parts when asked; and content the layer cannot hold is drawn as it is.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Assets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSide = 300;  // the wheel, in units (one pixel each)

Node* Place(Node* parent, const char* name, Vec2 centre, Vec2 size, float degrees = 0) {
    Node* n = parent->CreateChild(name);
    n->rect().SetAnchoredPosition(centre);
    n->rect().SetSizeDelta(size);
    n->rect().SetRotation(degrees);
    return n;
}

// A small wheel as the game's is made: tinted wedges turned to their places, each with an icon and a count
// turned along its middle, all under one node that turns.
struct Wheel {
    Node* root = nullptr;
    Node* face = nullptr;
    Image* firstWedge = nullptr;
    CachedLayer* layer = nullptr;
};

Wheel BuildWheel(Node* canvas, bool layered) {
    Wheel w;
    w.root = Place(canvas, "Wheel", {0, 0}, {kSide, kSide});
    w.face = Place(w.root, "Face", {0, 0}, {kSide, kSide});
    if (layered) w.layer = w.face->AddComponent<CachedLayer>();
    const Color colours[] = {Color(0.95f, 0.76f, 0.31f, 1), Color(0.5f, 0.72f, 0.85f, 1),
                             Color(0.91f, 0.51f, 0.43f, 1), Color(0.61f, 0.8f, 0.42f, 1),
                             Color(0.71f, 0.6f, 0.84f, 1)};
    for (int i = 0; i < 5; ++i) {
        const float at = 72.0f * i + 1;
        Node* sector = Place(w.face, "Sector", {0, 0}, {kSide, kSide}, at);
        auto* wedge = sector->AddComponent<Image>();
        wedge->SetSprite("wedge");
        wedge->SetColor(colours[i]);
        if (i == 0) w.firstWedge = wedge;
        const float rad = 35.0f * 3.14159265f / 180.0f;
        Node* group = Place(sector, "Group", {-std::sin(rad) * 95, std::cos(rad) * 95}, {80, 100}, 35);
        Place(group, "Icon", {0, 20}, {40, 40})->AddComponent<Image>()->SetSprite("disc");
        auto* count = Place(group, "Count", {0, -25}, {70, 26})->AddComponent<Text>();
        count->SetText("X" + std::to_string(i + 1));
        count->SetFontSize(20);
        count->SetColor(Color(1, 1, 1, 1));
    }
    return w;
}

class CachedLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tenfold_layer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A fifth of a disc, counter-clockwise from the top, with a translucent edge as the game's wedges.
        const double c = kSide / 2.0, r = c - 2, a = 2 * 3.14159265358979 / 5;
        std::ofstream(dir / "wedge.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\"><path d=\"M" << c
            << " " << c << "L" << c << " " << c - r << "A" << r << " " << r << " 0 0 0 "
            << c - r * std::sin(a) << " " << c - r * std::cos(a)
            << "Z\" fill=\"#FFFFFF\" stroke=\"#FFFFFF\" stroke-opacity=\"0.6\" stroke-width=\"3\"/></svg>";
        std::ofstream(dir / "disc.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <circle cx="50" cy="50" r="40" fill="#2040C0" fill-opacity="0.8"/></svg>)";
        Assets::ClearSpriteFolders();
        Assets::AddSpriteFolder(dir.string());
        for (auto* host : {&layeredHost, &plainHost}) {
            *host = std::make_unique<HeadlessHost>();
            (*host)->world().SetBackgroundColor(Color(0.2f, 0.25f, 0.3f, 1));
        }
    }
    void TearDown() override {
        // Last made first gone: a world gone hands the current world back to the one made before it.
        plainHost.reset();
        layeredHost.reset();
        Assets::ClearSpriteFolders();
        fs::remove_all(dir);
    }
    static Node* Canvas(HeadlessHost& host) {
        Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }
    // Pixels of the wheel's square whose channels differ by more than `by` between the two hosts' frames,
    // and the largest difference of any channel.
    struct Difference {
        int pixels = 0, most = 0;
    };
    Difference Compare(int by) {
        Difference d;
        for (int y = 640 - kSide / 2; y < 640 + kSide / 2; ++y)
            for (int x = 360 - kSide / 2; x < 360 + kSide / 2; ++x) {
                const Color32 a = layeredHost->Pixel(x, y), b = plainHost->Pixel(x, y);
                const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                d.most = std::max(d.most, most);
                if (most > by) ++d.pixels;
            }
        return d;
    }
    fs::path dir;
    std::unique_ptr<HeadlessHost> layeredHost, plainHost;
};

// The turned face against the subtree drawn as it is: the same pixels but for the rounding of one more
// blend where the wheel is unturned, and where it turns, differences only along the edges the layer's
// pixels move by a fraction on (each pixel showing the layer's pixel under its centre), also scaled as it
// pops in and half seen.
TEST_F(CachedLayerTest, TheTurnedFaceLooksLikeItsSubtreeDrawnAsItIs) {
    const Wheel layered = BuildWheel(Canvas(*layeredHost), true);
    const Wheel plain = BuildWheel(Canvas(*plainHost), false);
    struct Pose {
        const char* what;
        float degrees, scale;
        // Pixels allowed to differ by more than a blend's rounding: about the wheel's rim, the sectors' sides
        // and the icons' and counts' outlines, some 3 % of the square.
        int mostOffEdges;
    };
    const Pose poses[] = {
        {"unturned", 0, 1, 0},         {"a little", 7, 1, 3000},
        {"an eighth", 45, 1, 3000},    {"a fraction past a third", 133.3f, 1, 3000},
        {"three quarters", 270, 1, 0}, {"popping in, turned", 200, 0.62f, 1500},
    };
    for (const Pose& pose : poses) {
        for (const Wheel* w : {&layered, &plain}) {
            w->root->rect().SetRotation(pose.degrees);
            w->root->rect().SetLocalScale(pose.scale);
        }
        layeredHost->Frame();
        plainHost->Frame();
        ASSERT_TRUE(layered.layer->CoversChildren()) << pose.what;
        const Difference d = Compare(6);
        EXPECT_LE(d.pixels, pose.mostOffEdges) << pose.what << " (largest " << d.most << ")";
        // Nowhere a wrong picture: a wrong or misplaced face differs by far more over whole areas.
        EXPECT_LE(Compare(100).pixels, pose.mostOffEdges / 3) << pose.what;
    }
}

// The layer is the subtree as it was when last named: a change under it shows once the owner names the new
// content, and a frame in between draws the texture kept, not the subtree.
TEST_F(CachedLayerTest, TheFaceIsDrawnAgainOnlyWhenItsContentIsRenamed) {
    const Wheel layered = BuildWheel(Canvas(*layeredHost), true);
    const Wheel plain = BuildWheel(Canvas(*plainHost), false);
    layered.layer->SetContent("five");
    layeredHost->Frame();
    plainHost->Frame();
    ASSERT_EQ(Compare(6).pixels, 0);
    for (const Wheel* w : {&layered, &plain}) w->firstWedge->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    layeredHost->Frame();
    plainHost->Frame();
    EXPECT_GT(Compare(100).pixels, 5000) << "the kept face is drawn, not the subtree";
    layered.layer->SetContent("five, the first dark");
    layeredHost->Frame();
    EXPECT_EQ(Compare(6).pixels, 0);
}

// A hidden tree queued to be made ahead gets its pictures and then its face made in the frames' spare time;
// the frame that first shows it makes no texture at all.
TEST_F(CachedLayerTest, AFaceMadeAheadLeavesNothingToMakeWhenItShows) {
    Node* canvas = Canvas(*layeredHost);
    Node* screen = Place(canvas, "Screen", {0, 0}, {kSide, kSide});
    const Wheel layered = BuildWheel(screen, true);
    screen->SetActive(false);
    layeredHost->Frame();
    layeredHost->world().PrepareAhead(screen);
    for (int i = 0; i < 100 && layeredHost->world().HasPrepareAhead(); ++i) layeredHost->Frame();
    ASSERT_FALSE(layeredHost->world().HasPrepareAhead());
    Renderer& r = *layeredHost->renderer();
    const int made = r.CachedTextureCount();
    screen->SetActive(true);
    layeredHost->Frame();
    EXPECT_TRUE(layered.layer->CoversChildren());
    EXPECT_EQ(r.CachedTextureCount(), made);
    BuildWheel(Canvas(*plainHost), false);
    plainHost->Frame();
    EXPECT_EQ(Compare(6).pixels, 0);
}

// Held, the layer keeps showing its face while the subtree comes to show the next one, which is made in the
// frames' spare time; released, the next face shows, and that frame makes no texture.
TEST_F(CachedLayerTest, AHeldFaceStaysWhileTheNextIsMadeInSpareTime) {
    const Wheel layered = BuildWheel(Canvas(*layeredHost), true);
    const Wheel plain = BuildWheel(Canvas(*plainHost), false);
    layered.layer->SetContent("five");
    layeredHost->Frame();
    plainHost->Frame();
    layered.layer->Hold();
    layered.firstWedge->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    layered.layer->SetContent("five, the first dark");
    for (int i = 0; i < 30; ++i) layeredHost->Frame();
    EXPECT_EQ(Compare(6).pixels, 0) << "the face held";
    EXPECT_FALSE(layeredHost->world().HasPrepareAhead()) << "the next face is made by now";
    Renderer& r = *layeredHost->renderer();
    const int made = r.CachedTextureCount();
    layered.layer->Release();
    plain.firstWedge->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    layeredHost->Frame();
    plainHost->Frame();
    EXPECT_EQ(Compare(6).pixels, 0) << "the next face";
    EXPECT_EQ(r.CachedTextureCount(), made - 1) << "nothing made, the held face let go of";
}

// Content only SDL itself could draw (a triangle of its own) cannot land in a layer: the layer gives no
// texture, draws nothing on the screen while it tries, is not tried again, and the subtree is drawn as it is.
TEST(LayerTexture, ContentOnlySdlDrawsIsNotLayeredAndLandsNowhere) {
    HeadlessHost host;
    auto* r = dynamic_cast<SdlRenderer*>(host.renderer());
    ASSERT_NE(r, nullptr);
    int draws = 0;
    auto triangle = [&draws](Renderer& target) {
        ++draws;
        const Vertex v[3] = {{{10, 10}, {255, 0, 0, 255}, {}},
                             {{90, 15}, {255, 0, 0, 255}, {}},
                             {{40, 80}, {255, 0, 0, 255}, {}}};
        const int idx[3] = {0, 1, 2};
        target.DrawMesh(v, 3, idx, 3, 0);
    };
    r->BeginFrame(Color(1, 1, 1, 1));
    EXPECT_EQ(r->LayerTexture("triangle", 100, 100, triangle).id, 0);
    EXPECT_EQ(r->LayerTexture("triangle", 100, 100, triangle).id, 0);
    r->EndFrame();
    EXPECT_EQ(draws, 1);
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(host.Pixel(x, y), (Color32{255, 255, 255, 255})) << x << "," << y;
}

// A layer kept under a name is one texture: drawing it again finds it, a new size makes it again in place,
// and letting go of it frees it.
TEST(LayerTexture, OneTexturePerNameUntilLetGo) {
    HeadlessHost host;
    Renderer& r = *host.renderer();
    int draws = 0;
    auto fill = [&draws](Renderer& target) {
        ++draws;
        const Vertex v[4] = {{{0, 40}, {0, 128, 255, 255}, {0, 1}},
                             {{0, 0}, {0, 128, 255, 255}, {0, 0}},
                             {{40, 0}, {0, 128, 255, 255}, {1, 0}},
                             {{40, 40}, {0, 128, 255, 255}, {1, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        target.DrawMesh(v, 4, idx, 6, 0);
    };
    const int before = r.CachedTextureCount();
    r.BeginFrame(Color(1, 1, 1, 1));
    const TextureInfo first = r.LayerTexture("square", 64, 64, fill);
    EXPECT_NE(first.id, 0);
    EXPECT_EQ(r.LayerTexture("square", 64, 64, fill).id, first.id);
    EXPECT_EQ(draws, 1);
    const TextureInfo larger = r.LayerTexture("square", 80, 64, fill);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(larger.width, 80);
    EXPECT_EQ(r.CachedTextureCount(), before + 1);
    r.ForgetLayerTexture("square");
    EXPECT_EQ(r.CachedTextureCount(), before);
    r.EndFrame();
}

// Made in parts, a layer draws a step or more a call (at least one, however small the time given) and is
// then the texture LayerTexture gives, without drawing its content again.
TEST(LayerTexture, MadeInPartsOverSeveralCalls) {
    HeadlessHost host;
    Renderer& r = *host.renderer();
    int draws = 0;
    auto squares = [&draws](Renderer& target) {
        ++draws;
        for (int i = 0; i < 3; ++i) {
            const float x = 10.0f * i;
            const Color32 c{255, static_cast<uint8_t>(80 * i), 0, 200};
            const Vertex v[4] = {
                {{x, 20}, c, {0, 1}}, {{x, 0}, c, {0, 0}}, {{x + 8, 0}, c, {1, 0}}, {{x + 8, 20}, c, {1, 1}}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            target.DrawMesh(v, 4, idx, 6, 0);
        }
    };
    r.BeginFrame(Color(1, 1, 1, 1));
    int calls = 1;
    while (!r.PrepareLayerTexture("squares", 32, 32, squares, 0)) ++calls;
    EXPECT_EQ(calls, 4) << "recorded, then one square a call";
    EXPECT_EQ(draws, 1);
    EXPECT_NE(r.LayerTexture("squares", 32, 32, squares).id, 0);
    EXPECT_EQ(draws, 1);
    r.EndFrame();
}

}  // namespace
