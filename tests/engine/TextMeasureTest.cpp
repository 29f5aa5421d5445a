// Text measuring without a renderer: it agrees with the texture the renderer draws, grows with the text and
// with wrapping; best fit on Text picks the largest size that fits and fits again only when something
// changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMeasure.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Checks text sizes at two levels. The TextMeasure tests measure requests built by Request
// directly, while the BestFitTest cases put a Text on a canvas with MakeText and read the size it
// settles on through DrawnFontSize. Both levels share one static measurement cache, and its entry
// count shows how many different measurements were made. A test that relies on that count
// therefore calls ClearCache first, or entries left by earlier work would be counted too.
TextRequest Request(const std::string& markup, float px, int wrap = -1, TextAlign align = TextAlign::Left) {
    TextRequest rq;
    rq.markup = markup;
    rq.font = Assets::DefaultFont();
    rq.pixelSize = px;
    rq.wrapWidth = wrap;
    rq.align = align;
    return rq;
}

TEST(TextMeasure, AgreesWithTheTextureTheRendererDraws) {
    // The target can be far smaller than the texts: a texture takes its size from the request, so
    // the case wrapped at 540 still gives a texture 540 wide.
    auto target = CreateOffscreenTarget(64, 64);
    const TextRequest cases[] = {
        Request("Tenfold", 28),
        Request("<b>Best</b> <span size=\"40960\">run</span>", 30),
        Request("ダイナミックリフレッシュ", 50),
        Request("ダイナミックリフレッシュ", 50, 540, TextAlign::Center),
        Request("Watch a video to clear some space and keep going!", 28, 200, TextAlign::Right),
        Request("<b>unclosed", 24),  // broken markup is drawn as plain text, and measured so
    };
    for (const TextRequest& rq : cases) {
        SCOPED_TRACE(rq.markup + " wrap " + std::to_string(rq.wrapWidth));
        TextureInfo tex = target->renderer().TextTexture(rq);
        TextSize size = TextMeasure::Measure(rq);
        ASSERT_NE(tex.id, 0);
        EXPECT_EQ(size.height, tex.height);
        // A wrapped texture is as wide as the wrap width, which leaves room for centring or right
        // alignment, while Measure reports the width the lines take up. The widths therefore match
        // exactly only without wrapping; the heights match either way.
        if (rq.wrapWidth > 0) {
            EXPECT_EQ(tex.width, rq.wrapWidth);
            EXPECT_LE(size.width, rq.wrapWidth);
        } else {
            EXPECT_EQ(size.width, tex.width);
        }
    }
}

TEST(TextMeasure, GrowsWithTheTextTheFontAndTheLines) {
    const TextSize one = TextMeasure::Measure(Request("Games won", 30));
    EXPECT_GT(one.width, 0);
    EXPECT_GT(TextMeasure::Measure(Request("Games won in a row", 30)).width, one.width);
    EXPECT_GT(TextMeasure::Measure(Request("Games won", 40)).width, one.width);
    // Tags take no room; CJK characters are wider than Latin letters.
    EXPECT_EQ(TextMeasure::Measure(Request("<span foreground=\"#FF0000\">Games won</span>", 30)).width,
              one.width);
    // Both strings have six characters, counting the space, so the difference comes from the
    // glyphs and not from the length.
    EXPECT_GT(TextMeasure::Measure(Request("最高分数最高", 30)).width,
              TextMeasure::Measure(Request("Best r", 30)).width);
    // A CJK word wider than its wrap width breaks between characters onto more lines.
    const TextSize word = TextMeasure::Measure(Request("ダイナミック", 26));
    // Half the measured width cannot hold the word on one line, whatever font is loaded, so at
    // least two lines are needed.
    const TextSize broken = TextMeasure::Measure(Request("ダイナミック", 26, word.width / 2));
    // The 2 pixels are slack, since two lines in one layout need not be exactly twice the height
    // of a single line.
    EXPECT_GE(broken.height, 2 * word.height - 2);
    EXPECT_LE(broken.width, word.width / 2);
}

TEST(TextMeasure, CachesByRequestAndDropsAllWhenFull) {
    TextMeasure::ClearCache();
    TextMeasure::Measure(Request("cached", 20));
    TextMeasure::Measure(Request("cached", 20));
    EXPECT_EQ(TextMeasure::CachedCount(), 1u);
    // The wrap width is part of the cache key, so the same words at the same size take a second
    // entry.
    TextMeasure::Measure(Request("cached", 20, 100));
    EXPECT_EQ(TextMeasure::CachedCount(), 2u);
    // The loop starts at the current count of 2, and each number is a new text, so it adds
    // kMaxCached - 2 entries and stops exactly at the limit.
    for (size_t i = TextMeasure::CachedCount(); i < TextMeasure::kMaxCached; ++i)
        TextMeasure::Measure(Request(std::to_string(i), 20));
    EXPECT_EQ(TextMeasure::CachedCount(), TextMeasure::kMaxCached);
    // One request past the limit empties the cache and then stores itself, leaving 1. Dropping a
    // single old entry would have left the count at kMaxCached.
    TextMeasure::Measure(Request("one more", 20));
    EXPECT_EQ(TextMeasure::CachedCount(), 1u);
}

class BestFitTest : public EngineTest {
  protected:
    // Each call makes its own canvas and node, so a size kept by one case's Text cannot carry over
    // to the next.
    Text* MakeText(const std::string& s, Vec2 box, float size, bool wrap, bool fit, float minSize = 10) {
        Node* n = MakeCanvas("C")->CreateChild("T");
        n->rect().SetSizeDelta(box);
        Text* t = n->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(size);
        t->SetWrap(wrap);
        t->SetBestFit(fit);
        t->SetMinSize(minSize);
        return t;
    }
};

TEST_F(BestFitTest, DrawsAtTheLargestSizeThatFits) {
    struct Case {
        const char* what;
        const char* text;
        Vec2 box;
        float size, minSize;
        bool wrap, fit;
        bool shrinks;  // expected: drawn below its font size
    };
    const Case cases[] = {
        {"fits as it is", "Pause", {540, 80}, 50, 30, false, true, false},
        {"one line too wide", "ダイナミックリフレッシュ", {540, 80}, 50, 30, false, true, true},
        {"rich text too wide", "Tenfold<b>を楽しんでいますか？</b>", {560, 80}, 50, 30, false, true, true},
        {"word broken onto a second line", "ダイナミック", {150, 44}, 26, 14, true, true, true},
        {"paragraph too tall for its box",
         "2回続けて追加してもペアがありません。このまま続けますか？新しい盤面で始めますか？",
         {540, 80},
         30,
         16,
         true,
         true,
         true},
        {"best fit off", "ダイナミックリフレッシュ", {540, 80}, 50, 30, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* t = MakeText(c.text, c.box, c.size, c.wrap, c.fit, c.minSize);
        const float drawn = t->DrawnFontSize();
        if (!c.shrinks) {
            EXPECT_EQ(drawn, c.size);
            continue;
        }
        EXPECT_LT(drawn, c.size);
        EXPECT_GE(drawn, c.minSize);
        EXPECT_TRUE(t->FitsAt(drawn, c.box));
        // Whole sizes are tried, so failing one step up proves the result is the largest. This
        // also holds when drawn + 1 is the font size itself, which did not fit either. A shrinking
        // case must have some size that fits, or the check before this one fails at the minimum.
        EXPECT_FALSE(t->FitsAt(drawn + 1, c.box)) << "a larger size fits too: " << drawn + 1;
    }
}

// The size chosen is the largest whole size that fits, found by trying every size in turn, for boxes from
// roomy to hopeless; and it is found trying few sizes, since each new size loads the font at that size.
TEST_F(BestFitTest, FindsWhatTryingEverySizeFindsWithFewTries) {
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        float size, minSize, height;
        // For sizes 12 to 40 there are 28 whole sizes below the font's own, and plain halving
        // could need five tries, so a limit of 3 demands a better guess than that.
        size_t mostSizesTried;  // besides the font's own size
    };
    const Case cases[] = {
        {"one line", "Lucky Wheel of the Day", false, 40, 12, 60, 3},
        {"one line, CJK", "ダイナミックリフレッシュ", false, 50, 14, 80, 3},
        {"wrapped paragraph", "Watch a video to clear some space and keep going with your game!", true, 36,
         12, 90, 4},
    };
    for (const Case& c : cases) {
        for (float width : {60.0f, 120.0f, 200.0f, 333.0f, 480.0f, 900.0f}) {
            SCOPED_TRACE(std::string(c.what) + ", width " + std::to_string(width));
            Text* t = MakeText(c.text, {width, c.height}, c.size, c.wrap, true, c.minSize);
            // Stays the answer when no size fits, as in the narrowest boxes.
            float expected = c.minSize;
            if (t->FitsAt(c.size, {width, c.height})) {
                expected = c.size;
            } else {
                // Runs upward without stopping at the first failure, so the last size that fits
                // wins even if a smaller one did not. The font's own size is left out because it
                // was tried above.
                for (int s = static_cast<int>(std::ceil(c.minSize)); s < c.size; ++s)
                    if (t->FitsAt(static_cast<float>(s), {width, c.height})) expected = static_cast<float>(s);
            }
            // Forgets the sizes tried for the expected value, so the count below covers only the
            // search made by DrawnFontSize.
            TextMeasure::ClearCache();
            EXPECT_EQ(t->DrawnFontSize(), expected);
            // Only the size varies between tries, so each one leaves one entry; the extra 1 is the
            // font's own size.
            EXPECT_LE(TextMeasure::CachedCount(), c.mostSizesTried + 1);
        }
    }
}

// The minimum wins over the box: 24 characters on one line have 2.5 units each in a width of 60,
// so the text is drawn at 18 and overflows.
TEST_F(BestFitTest, StopsAtTheMinimumWhenNothingFits) {
    Text* t = MakeText("Longest run without undo", {60, 30}, 30, false, true, 18);
    EXPECT_EQ(t->DrawnFontSize(), 18);
    EXPECT_FALSE(t->FitsAt(18, {60, 30}));
}

TEST_F(BestFitTest, FitsAgainOnlyWhenTextRectOrScaleChange) {
    Text* t = MakeText("ダイナミックリフレッシュ", {540, 80}, 50, false, true, 20);
    const float first = t->DrawnFontSize();
    // Empties the shared cache but not the size the Text keeps, so a count still at 0 further down
    // proves the size came from the Text itself.
    TextMeasure::ClearCache();
    EXPECT_EQ(t->DrawnFontSize(), first);
    t->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(t->DrawnFontSize(), first);
    EXPECT_EQ(TextMeasure::CachedCount(), 0u) << "nothing that changes the size changed, yet it measured";

    t->node()->rect().SetSizeDelta({400, 80});
    const float narrower = t->DrawnFontSize();
    EXPECT_LT(narrower, first);
    EXPECT_GT(TextMeasure::CachedCount(), 0u);

    TextMeasure::ClearCache();
    const float sharper = t->DrawnFontSize(2.0f);  // another drawing scale is measured again
    EXPECT_GT(TextMeasure::CachedCount(), 0u);
    // The result is in font size units, not scaled pixels, so scale 2 does not double it; glyph
    // rounding at another scale may shift it slightly.
    EXPECT_NEAR(sharper, narrower, 2);

    t->SetText("短い");
    // Fitting starts again from the font size of 50, not from the last reduced size, so a short
    // text grows back.
    EXPECT_EQ(t->DrawnFontSize(2.0f), 50);
}

TEST_F(BestFitTest, ReadFromTemplates) {
    auto tree = TemplateLoader::FromString(
        R"({"name": "A", "components": [{"type": "Text", "fontSize": 40, "bestFit": true, "minSize": 22}]})",
        "Fit.json");
    Text* t = tree->GetComponent<Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->bestFit());
    EXPECT_EQ(t->minSize(), 22);
    auto plain =
        TemplateLoader::FromString(R"({"name": "B", "components": [{"type": "Text"}]})", "Plain.json");
    EXPECT_FALSE(plain->GetComponent<Text>()->bestFit());
}

}  // namespace
