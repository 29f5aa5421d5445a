// The renderer's texture caches and frame keeping: textures stay while the cache is under its byte budget
// however long they go unused, the least recently drawn go first once it is over, what the frame draws is
// never dropped, and the premultiplied-to-straight conversion of uploads rounds as the plain division does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(TextureUpload, StraightAlphaMatchesTheDivisionForEveryAlphaAndChannel) {
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t x = 0; x <= a; ++x) {
            const uint32_t p = (a << 24) | (x << 16) | (x << 8) | (x / 2);
            const uint32_t want = a == 0 ? 0u : (x * 255 / a);
            const uint32_t wantBlue = a == 0 ? 0u : ((x / 2) * 255 / a);
            const uint32_t got = SdlRenderer::Straight(p);
            ASSERT_EQ(got >> 24, a);
            ASSERT_EQ((got >> 16) & 0xFF, want) << "alpha " << a << " red " << x;
            ASSERT_EQ((got >> 8) & 0xFF, want) << "alpha " << a << " green " << x;
            ASSERT_EQ(got & 0xFF, wantBlue) << "alpha " << a << " blue " << x / 2;
        }
}

class TextureCacheTest : public ::testing::Test {
  protected:
    HeadlessHost host{HeadlessConfig{320, 240, true}};
    SdlRenderer* renderer = nullptr;
    Text* text = nullptr;
    void SetUp() override {
        renderer = dynamic_cast<SdlRenderer*>(host.renderer());
        ASSERT_NE(renderer, nullptr);
        Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        Node* label = canvas->CreateChild("Label");
        label->rect().SetSizeDelta({300, 60});
        text = label->AddComponent<Text>();
        text->SetFontSize(30);
    }
    void Show(const std::string& s, int frames = 1) {
        text->SetText(s);
        for (int i = 0; i < frames; ++i) host.Frame();
    }
};

TEST_F(TextureCacheTest, ATextureUnusedForLongStaysWhileTheCacheIsUnderBudget) {
    Show("Statistics");
    const int count = renderer->CachedTextureCount();
    ASSERT_GT(count, 0);
    Show("Menu", 900);  // fifteen seconds on another screen
    EXPECT_EQ(renderer->CachedTextureCount(), count + 1);
    const size_t bytes = renderer->CachedTextureBytes();
    Show("Statistics");  // back again: found in the cache, nothing new is made
    EXPECT_EQ(renderer->CachedTextureBytes(), bytes);
}

TEST_F(TextureCacheTest, OverBudgetTheLeastRecentlyDrawnGoFirstAndTheFramesOwnStay) {
    Show("0");
    const size_t one = renderer->CachedTextureBytes();
    ASSERT_GT(one, 0u);
    renderer->cacheBudgetBytes = one * 3;  // room for about three digits' textures
    for (int i = 1; i < 40; ++i) Show(std::to_string(i % 10 + 10 * (i / 10)));
    EXPECT_LE(renderer->CachedTextureBytes(), renderer->cacheBudgetBytes);
    // The budget smaller than one frame's texture: the frame still draws, and its texture is kept.
    renderer->cacheBudgetBytes = 1;
    Show("big words drawn now");
    EXPECT_EQ(renderer->CachedTextureCount(), 1);
}

TEST_F(TextureCacheTest, AnUnchangedFrameIsKeptUntilTheTargetIsInvalidated) {
    Show("Same", 2);
    const uint64_t drawn = renderer->framesDrawn;
    host.Frame();
    EXPECT_TRUE(renderer->LastFrameUnchanged());
    EXPECT_EQ(renderer->framesDrawn, drawn);
    renderer->Invalidate();
    host.Frame();
    EXPECT_FALSE(renderer->LastFrameUnchanged());
    EXPECT_EQ(renderer->framesDrawn, drawn + 1);
}

// A hidden tree queued to be prepared ahead has its texts drawn into textures in the frames' spare time,
// hidden parts too; the frame that then shows it makes none. A tree destroyed before its turn is passed over.
TEST_F(TextureCacheTest, ATreePreparedAheadShowsWithoutMakingTextures) {
    Show("Menu");
    Node* screen = host.world().Find("/UIRoot")->CreateChild("Screen");
    screen->rect().SetSizeDelta({300, 200});
    for (const char* words : {"Best score", "Games played", "Hidden part"}) {
        Node* label = screen->CreateChild(words);
        label->rect().SetSizeDelta({280, 40});
        label->AddComponent<Text>()->SetText(words);
    }
    screen->Find("Hidden part")->SetActive(false);
    screen->SetActive(false);
    Node* gone = host.world().Find("/UIRoot")->CreateChild("Gone");
    gone->CreateChild("Label")->AddComponent<Text>()->SetText("never drawn");
    gone->SetActive(false);

    const int before = renderer->CachedTextureCount();
    host.world().PrepareAhead(gone);
    host.world().PrepareAhead(screen);
    Node::Destroy(gone);
    for (int i = 0; i < 10 && host.world().HasPrepareAhead(); ++i) host.Frame();
    EXPECT_FALSE(host.world().HasPrepareAhead());
    EXPECT_EQ(renderer->CachedTextureCount(), before + 3);

    screen->SetActive(true);
    screen->Find("Hidden part")->SetActive(true);
    host.Frame();
    EXPECT_FALSE(renderer->LastFrameUnchanged());
    EXPECT_EQ(renderer->CachedTextureCount(), before + 3);
}

// What a node made ahead is expected to cost: nothing for what makes no texture (a plain fill, an empty
// text), a picture in proportion to its pixels, and a text in a font size not used yet its font load on
// top, which is gone once a text at that size was drawn.
TEST_F(TextureCacheTest, TheExpectedCostOfANodeFollowsItsPixelsAndItsNewFontSizes) {
    Node* root = host.world().Find("/UIRoot");
    auto node = [&](const char* name, Vec2 size) {
        Node* n = root->CreateChild(name);
        n->rect().SetSizeDelta(size);
        n->SetActive(false);
        return n;
    };
    const float scale = host.world().scale();
    Node* fill = node("Fill", {200, 200});
    fill->AddComponent<Image>();
    Node* empty = node("Empty", {200, 200});
    empty->AddComponent<Text>();
    EXPECT_EQ(PrepareAheadEstimateMs(fill, scale), 0.0);
    EXPECT_EQ(PrepareAheadEstimateMs(empty, scale), 0.0);

    Node* small = node("Small", {100, 50});
    small->AddComponent<Image>()->SetSprite("panel");
    Node* large = node("Large", {200, 50});
    large->AddComponent<Image>()->SetSprite("panel");
    const double one = PrepareAheadEstimateMs(small, scale);
    EXPECT_GT(one, 0.0);
    EXPECT_NEAR(PrepareAheadEstimateMs(large, scale), 2 * one, 1e-9);

    // A size no other test draws at: its font is not loaded yet.
    Node* titled = node("Title", {100, 50});
    Text* title = titled->AddComponent<Text>();
    title->SetFontSize(37.25f);
    title->SetText("Paused");
    const double withLoad = PrepareAheadEstimateMs(titled, scale);
    EXPECT_GT(withLoad, one);
    titled->SetActive(true);
    host.Frame();
    EXPECT_NEAR(PrepareAheadEstimateMs(titled, scale), one, 1e-9);
}

// Pictures and texts are drawn on one buffer kept between textures: a texture made after a larger one holds
// nothing of it, pixel for pixel as in a renderer that never drew the larger one.
TEST(TextureBuffer, ATextureMadeAfterALargerOneHoldsNothingOfIt) {
    auto pixelsOf = [](const std::vector<std::string>& texts) {
        HeadlessHost host{HeadlessConfig{320, 240, true}};
        Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        Node* label = canvas->CreateChild("Label");
        label->rect().SetSizeDelta({300, 200});
        Text* text = label->AddComponent<Text>();
        text->SetFontSize(40);
        for (const std::string& t : texts) {
            text->SetText(t);
            host.Frame();
        }
        std::vector<Color32> out;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) out.push_back(host.Pixel(x, y));
        return out;
    };
    EXPECT_EQ(pixelsOf({"WWWWW MMMMM WWWWW MMMMM", "i"}), pixelsOf({"i"}));
}

// A screen made ahead in steps: a step with nothing left of its share makes exactly one node, so the work
// spreads over frames and resumes where it stopped. Shown after any number of steps, before the preparation
// finished or with none at all, its first frame is whole and the same, pixel for pixel, as that of a screen
// never prepared; what was left is made by that frame and the queue empties without making anything twice.
TEST(PreparedAheadScreen, ShownAfterAnyNumberOfStepsItsFirstFrameIsWhole) {
    const std::vector<std::string> words = {"Paused", "Continue", "Restart", "Home"};
    auto build = [&](HeadlessHost& host) {
        Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
        canvas->AddComponent<Canvas>();
        Node* screen = canvas->CreateChild("Dialog");
        screen->rect().SetSizeDelta({300, 220});
        float y = 80;
        for (const std::string& w : words) {
            Node* label = screen->CreateChild(w);
            label->rect().SetSizeDelta({280, 40});
            label->rect().SetAnchoredPosition({0, y});
            label->AddComponent<Text>()->SetText(w);
            y -= 50;
        }
        screen->SetActive(false);
        host.Frame();
        return screen;
    };
    auto pixels = [](HeadlessHost& host) {
        std::vector<Color32> out;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) out.push_back(host.Pixel(x, y));
        return out;
    };
    HeadlessHost plain{HeadlessConfig{320, 240, true}};
    build(plain)->SetActive(true);
    plain.Frame();
    const std::vector<Color32> want = pixels(plain);
    const int nodes = 1 + static_cast<int>(words.size());
    for (int steps : {0, 1, 2, 3, nodes}) {
        HeadlessHost host{HeadlessConfig{320, 240, true}};
        Node* screen = build(host);
        const int before = host.renderer()->CachedTextureCount();
        host.world().PrepareAhead(screen);
        // The dialog node itself draws nothing; each label after it makes one text.
        for (int i = 0; i < steps; ++i) PrepareAheadStep(host.world(), *host.renderer(), 0.0);
        EXPECT_EQ(host.renderer()->CachedTextureCount(), before + std::max(0, steps - 1))
            << steps << " steps";
        EXPECT_EQ(host.world().HasPrepareAhead(), steps < nodes) << steps << " steps";
        screen->SetActive(true);
        host.Frame();
        EXPECT_EQ(pixels(host), want) << "shown after " << steps << " steps";
        for (int i = 0; i < 10 && host.world().HasPrepareAhead(); ++i) host.Frame();
        EXPECT_FALSE(host.world().HasPrepareAhead());
        EXPECT_EQ(host.renderer()->CachedTextureCount(), before + static_cast<int>(words.size()));
    }
}

// While a dialog opens, the work made ahead keeps to the lighter share it is given and starts no node it
// does not expect to fit; once those frames pass, the usual share comes back and a step makes its first node
// whatever it costs, so the work always goes on.
TEST(PreparedAheadScreen, ADialogsOpeningFramesTakeTheLighterShareAndStartNothingThatOverruns) {
    HeadlessHost host{HeadlessConfig{320, 240, true}};
    World& world = host.world();
    world.LimitPrepareShare(3, 3.0);
    world.LimitPrepareShare(2, 2.0);  // a second dialog: the lighter share, the later end
    std::vector<double> shares;
    for (int i = 0; i < 4; ++i) {
        shares.push_back(world.NextPrepareShareMs(5.0));
        EXPECT_EQ(world.PrepareShareLimited(), i < 2) << "frame " << i;
    }
    EXPECT_EQ(shares, (std::vector<double>{2.0, 2.0, 2.0, 5.0}));

    Node* canvas = world.CreateScene("S")->CreateRoot("UIRoot");
    canvas->AddComponent<Canvas>();
    Node* label = canvas->CreateChild("Label");
    label->rect().SetSizeDelta({280, 40});
    label->AddComponent<Text>()->SetText("Continue");
    label->SetActive(false);
    host.Frame();
    const int before = host.renderer()->CachedTextureCount();
    world.PrepareAhead(label);
    PrepareAheadStep(world, *host.renderer(), 0.0, false);
    EXPECT_EQ(host.renderer()->CachedTextureCount(), before);
    EXPECT_TRUE(world.HasPrepareAhead());
    PrepareAheadStep(world, *host.renderer(), 0.0);
    EXPECT_EQ(host.renderer()->CachedTextureCount(), before + 1);
    EXPECT_FALSE(world.HasPrepareAhead());
}

}  // namespace
