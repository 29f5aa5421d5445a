// The game's rich-text tags to pango markup: colours, sizes, bold and italic, escaping and bad nesting.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

using engine::RichTextToPango;

// Feeds tagged strings through RichTextToPango and compares the returned Pango markup as exact
// text, so attribute order and quoting matter too. One table drives the parameterised test with
// tag handling on, and a separate test passes false to check that the same tags then come out as
// escaped text.
struct RichCase {
    const char* in;
    float scale;
    const char* out;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, Converts) {
    const RichCase& c = GetParam();
    EXPECT_EQ(RichTextToPango(c.in, c.scale), c.out) << c.in;
}

// Scale multiplies sizes only: 40 * 0.5 = 20, written in Pango's 1/1024 units as 20480. An alpha
// byte of 80 hex is 128/255, rounded to 50%. Crossed tags are closed and reopened so the markup
// stays well nested.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(RichCase{"plain", 1, "plain"}, RichCase{"a < b & c > d", 1, "a &lt; b &amp; c &gt; d"},
                      RichCase{"<color=#FF0000>red</color>", 1, "<span foreground=\"#FF0000\">red</span>"},
                      RichCase{"<color=#00FF0080>half</color>", 1,
                               "<span foreground=\"#00FF00\" alpha=\"50%\">half</span>"},
                      RichCase{"<color=white>w</color>", 1, "<span foreground=\"#FFFFFF\">w</span>"},
                      RichCase{"<size=40>big</size>", 0.5f, "<span size=\"20480\">big</span>"},
                      RichCase{"<b>bold</b> and <i>it</i>", 1, "<b>bold</b> and <i>it</i>"},
                      RichCase{"<b>unclosed", 1, "<b>unclosed</b>"}, RichCase{"stray</b>", 1, "stray"},
                      RichCase{"<b><i>x</b>y</i>", 1, "<b><i>x</i></b><i>y</i>"},
                      RichCase{"<color=nope>x</color>", 1, "&lt;color=nope&gt;x"},
                      RichCase{"<size=-3>x", 1, "&lt;size=-3&gt;x"},
                      RichCase{"<blink>x", 1, "&lt;blink&gt;x"}));

TEST(RichTextPlain, RichTextOffEscapesTags) {
    EXPECT_EQ(RichTextToPango("<b>x</b>", 1, false), "&lt;b&gt;x&lt;/b&gt;");
}
