// Our label and background colours, both themes, as one table: each text colour reaches the contrast a reader
// needs on the backgrounds it is drawn on (4.5:1 for body text, 3:1 for large or bold labels). The board's
// digits keep the design's cell colours; their glyphs carry a darker outline of their own colour, which must
// stand out 3:1 from the board panel for every cell colour, crossed-out ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Color.h"
#include "foundation/ThemeManager.h"

namespace fs = std::filesystem;

namespace {

// Reads the palette script as text, turns its hex strings into engine colours and compares them by
// the WCAG contrast ratio. LoadPalette feeds the three tests; Hex, Luminance and Contrast do the
// arithmetic on what it returns. The theme's index ties the sources together: the palette's first
// theme is compared with the first entry of ThemeManager's ThemeNames and the first picture
// folder, so these must keep the same order. The two contrast tests gather their failures in a
// list, so one run names every poor colour instead of the first.
const fs::path kResources = TENFOLD_SOURCE_RESOURCES;
const fs::path kPalette = kResources.parent_path() / "tools" / "palette.py";

// A file that cannot be opened gives an empty string, not an error. For the palette that means no
// themes, which the size check at the start of each test catches.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The themes of tools/palette.py in their order: role -> "#RRGGBB".
std::vector<std::map<std::string, std::string>> LoadPalette() {
    std::vector<std::map<std::string, std::string>> themes;
    std::istringstream in(ReadFile(kPalette));
    // The role must be the first thing on its line, so only one role per line is read. Hex digits
    // after the sixth are matched but dropped: ink="#1A2B3C80", is stored as ink -> #1A2B3C.
    const std::regex role(R"re(^\s*(\w+)="(#[0-9A-Fa-f]{6})[0-9A-Fa-f]*",)re");
    std::string line;
    while (std::getline(in, line)) {
        // Each line with "dict(" opens a new theme, and the roles on the lines after it belong to
        // that theme until the next one.
        if (line.find("dict(") != std::string::npos) themes.emplace_back();
        std::smatch m;
        // Roles before the first "dict(" are skipped, as there is no theme to hold them and back()
        // needs one. A role named twice in a theme keeps its last value.
        if (!themes.empty() && std::regex_search(line, m, role)) themes.back()[m[1]] = m[2];
    }
    return themes;
}

// Undoes the sRGB curve for one channel in 0..1, since luminance must be summed from linear light.
// Near black the curve is a straight line; above it, 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
double Channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part: colours are compared
// as if opaque.
double Luminance(engine::Color c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black on white gives 1.05 / 0.05 = 21.
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Expects the "#RRGGBB" form that LoadPalette stores: the "#" is cut off and the six digits are
// read as one number, "#FF8000" as 0xFF8000. std::stoul throws on text without leading hex digits.
engine::Color Hex(const std::string& h) {
    return engine::Color::FromHex(static_cast<uint32_t>(std::stoul(h.substr(1, 6), nullptr, 16)));
}

constexpr double kBody = 4.5, kLarge = 3.0;

TEST(Contrast, LabelsReachTheirContrastOnEveryBackgroundInBothThemes) {
    const auto themes = LoadPalette();
    ASSERT_EQ(themes.size(), 2u) << kPalette;
    const struct {
        const char* text;
        const char* background;
        double least;
        const char* where;
    } pairs[] = {
        {"on_primary", "primary", kLarge, "bold labels of primary buttons and mode buttons"},
        {"on_second", "second", kBody, "labels of second buttons"},
        {"ink", "light", kBody, "light buttons, dialog rows"},
        {"ink", "panel", kBody, "dialog texts"},
        {"ink", "board_light", kBody, "the game screen's bars"},
        {"ink", "bg_bottom", kBody, "titles on the menu background"},
        {"soft_ink", "panel", kBody, "secondary dialog texts"},
        {"soft_ink", "light", kBody, "captions on dialog rows"},
        {"soft_ink", "bg_top", kBody, "captions on the menu background"},
        {"soft_ink", "bg_bottom", kBody, "captions low on the menu background"},
        {"soft_ink", "board_light", kBody, "the timer and hints on the game screen's bars"},
        {"warm_ink", "light", kLarge, "the multiple's badge"},
        {"warm_ink", "bg_top", kLarge, "the new-record title"},
        {"warm_ink", "panel", kLarge, "highlights on panels"},
        {"warm_ink", "board_light", kLarge,
         "the trophy's record and Dynamic's multiple on the game screen's bar"},
        // The keyboard focus ring runs between a button and what lies around it: it must stand out from both.
        {"focus", "primary", kLarge, "the focus ring around primary buttons and icons"},
        {"focus", "second", kLarge, "the focus ring around second buttons"},
        {"focus", "board_accent", kLarge, "the focus ring around the add button"},
        {"focus", "light", kLarge, "the focus ring around light buttons, on the theme's background"},
        {"focus", "panel", kLarge, "the focus ring on dialog panels"},
        {"focus", "board_light", kLarge, "the focus ring around round buttons, on the game screen's bars"},
        {"focus", "bg_top", kLarge, "the focus ring on the menu background"},
        {"focus", "bg_bottom", kLarge, "the focus ring low on the menu background"},
    };
    std::vector<std::string> low;
    for (size_t t = 0; t < themes.size(); ++t)
        for (const auto& p : pairs) {
            // Names the missing role and ends the test here; at() below would throw without saying
            // which pair was meant.
            ASSERT_TRUE(themes[t].count(p.text) && themes[t].count(p.background))
                << p.text << " " << p.background;
            const double c = Contrast(Hex(themes[t].at(p.text)), Hex(themes[t].at(p.background)));
            if (c < p.least) {
                std::ostringstream line;
                line << "theme " << t + 1 << ": " << p.text << " on " << p.background << " (" << p.where
                     << ") is " << c << ":1, needs " << p.least;
                low.push_back(line.str());
            }
        }
    std::string report;
    for (const std::string& l : low) report += "\n  " + l;
    EXPECT_TRUE(low.empty()) << report;
}

// The ring the game draws is the palette's focus colour of each theme.
TEST(Contrast, TheFocusRingIsDrawnInEachThemesFocusColour) {
    const auto themes = LoadPalette();
    ASSERT_EQ(themes.size(), 2u);
    for (int t = 0; t < 2; ++t) {
        const engine::Color want = Hex(themes[static_cast<size_t>(t)].at("focus"));
        const engine::Color have = ThemeManager::Instance().ThemeNames[static_cast<size_t>(t)].FocusColor;
        // One step of an 8-bit channel is 1/255, about 0.0039, so the tolerance forgives float
        // rounding but still catches a colour that is one step off.
        EXPECT_NEAR(have.r, want.r, 1e-3) << "theme " << t + 1;
        EXPECT_NEAR(have.g, want.g, 1e-3) << "theme " << t + 1;
        EXPECT_NEAR(have.b, want.b, 1e-3) << "theme " << t + 1;
    }
}

// The outline's shade: the glyph is white (the cell tints it) and its outline grey, so the outline is the
// cell colour darkened by that grey.
double OutlineShade(const fs::path& svg) {
    const std::string body = ReadFile(svg);
    std::smatch m;
    // The back-references accept only a stroke whose three channels are the same two digits, so
    // coloured strokes are passed over and the first grey one counts: "#808080" gives 128 / 255,
    // about 0.5. Without such a stroke the shade is 1.0, which leaves the cell colour undarkened.
    if (!std::regex_search(body, m, std::regex(R"re(stroke="#([0-9A-Fa-f]{2})\1\1")re"))) return 1.0;
    return std::stoi(m[1].str(), nullptr, 16) / 255.0;
}

TEST(Contrast, EveryDigitColourIsOutlinedReadablyOnTheBoard) {
    const auto themes = LoadPalette();
    ASSERT_EQ(themes.size(), 2u);
    const ThemeManager& themeManager = ThemeManager::Instance();
    const char* pictures[] = {"Image", "Image_pink"};
    std::vector<std::string> low;
    for (int t = 0; t < 2; ++t) {
        const ThemeData& theme = themeManager.ThemeNames[t];
        const engine::Color panel = Hex(themes[t].at("panel"));
        std::vector<engine::Color> colours(theme.Color_Classic.begin(), theme.Color_Classic.end());
        colours.insert(colours.end(), theme.Color_Survival.begin(), theme.Color_Survival.end());
        colours.push_back(theme.InActiveColor);
        // One digit stands for each of the two glyph sets; the outlines of the other digits are
        // not read.
        for (const char* sprite : {"num_3", "digit_3"}) {
            const double shade = OutlineShade(kResources / pictures[t] / (std::string(sprite) + ".svg"));
            for (const engine::Color& c : colours) {
                // The shade multiplies the stored channel values, before Luminance makes them
                // linear: a channel of 0.8 under a shade of 0.5 becomes 0.4.
                const engine::Color outline{static_cast<float>(c.r * shade), static_cast<float>(c.g * shade),
                                            static_cast<float>(c.b * shade), 1};
                const double contrast = Contrast(outline, panel);
                if (contrast < kLarge) {
                    std::ostringstream line;
                    line << pictures[t] << "/" << sprite << ": the outline of colour " << c.r << "," << c.g
                         << "," << c.b << " is " << contrast << ":1 on the panel";
                    low.push_back(line.str());
                }
            }
        }
    }
    std::string report;
    for (const std::string& l : low) report += "\n  " + l;
    EXPECT_TRUE(low.empty()) << low.size() << " digit colours read poorly:" << report;
}

}  // namespace
