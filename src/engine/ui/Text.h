// Text: a string in the game's rich-text tags (<color=#RRGGBB[AA]>, <size=N>, <b>, <i>) laid out by the
// backend (pango) inside the node's rect, with a font size in layout units, colour, alignment and wrapping.
// With best fit on, it draws at the largest font size from fontSize down to minSize at which it fits its
// rect.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public ComponentOf<Text, Graphic> {
  public:
    const std::string& text() const { return _text; }
    void SetText(std::string_view text) {
        if (text == _text) return;
        _text.assign(text);
        _fitValid = false;
    }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size, _fitValid = false; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap, _fitValid = false; }
    bool richText() const { return _richText; }
    void SetRichText(bool rich) { _richText = rich, _fitValid = false; }
    // Best fit: shrink the font (never below minSize) until the text fits the rect: its width without
    // wrapping, its height with wrapping (a word broken onto an extra line makes it taller).
    bool bestFit() const { return _bestFit; }
    void SetBestFit(bool on) { _bestFit = on, _fitValid = false; }
    float minSize() const { return _minSize; }
    void SetMinSize(float size) { _minSize = size, _fitValid = false; }
    // The localized text id this text came from (-1: literal); the game re-resolves it on a language change.
    int textId = -1;
    const std::string& font() const { return _font; }  // empty: Assets::DefaultFont()
    void SetFont(std::string font) { _font = std::move(font), _fitValid = false; }

    // The pango markup this text draws with at the given pixels-per-unit.
    std::string BuildMarkup(float scale) const;
    // A text of digits and colons on one line (a clock, a counter) is drawn from one texture per character,
    // made once, so a new value makes no new texture; the pixels are those of the line drawn whole. Off:
    // every text is drawn whole (the reference the tests compare with).
    static inline bool glyphRuns = true;
    static constexpr size_t kMaxGlyphRun = 16;
    // The request the renderer gets at a font size (units), pixels-per-unit and wrap width (units; <= 0:
    // none). Inline <size=..> tags shrink with the font size, as best fit draws them.
    TextRequest MakeRequest(float fontSize, float scale, float wrapWidth) const;
    // The laid-out size in layout units at a font size: unwrapped when wrapWidth <= 0.
    Vec2 PreferredSize(float fontSize, float wrapWidth = -1, float scale = 1) const;
    // Whether the text fits a rect of that size (units) at a font size, with a pixel of rounding allowed.
    bool FitsAt(float fontSize, Vec2 rectSize, float scale = 1) const;
    // The font size it is drawn at in its rect: fontSize, or with best fit the fitted size. Computed again
    // only when the text, the rect size, the scale or a size setting changed.
    float DrawnFontSize(float scale = 1);
    void Draw(DrawContext& ctx) override;

  private:
    std::string SpanHead() const;  // the markup's opening span, with the colour
    bool DrawGlyphRuns(DrawContext& ctx, const TextRequest& whole, const Rect& r);

    std::string _text;
    std::string _font;
    float _fontSize = 28;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    bool _bestFit = false;
    float _minSize = 10;
    // The last fitted size and what it was fitted for.
    bool _fitValid = false;
    Vec2 _fitRect;
    float _fitScale = 0;
    float _fitted = 0;
};

// The game's rich-text tags -> pango markup; everything else is escaped. Sizes are scaled to pixels.
std::string RichTextToPango(const std::string& text, float scale, bool rich = true);

}  // namespace engine
