// Text: a string in the game's rich-text tags (<color=#RRGGBB[AA]>, <size=N>, <b>, <i>) laid out by the
// backend (pango) inside the node's rect, with a font size in layout units, colour, alignment and wrapping.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public ComponentOf<Text, Graphic> {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool richText() const { return _richText; }
    void SetRichText(bool rich) { _richText = rich; }
    // The localized text id this text came from (-1: literal); the game re-resolves it on a language change.
    int textId = -1;
    const std::string& font() const { return _font; }  // empty: Assets::DefaultFont()
    void SetFont(std::string font) { _font = std::move(font); }

    // The pango markup this text draws with at the given pixels-per-unit.
    std::string BuildMarkup(float scale) const;
    void Draw(DrawContext& ctx) override;

private:
    std::string _text;
    std::string _font;
    float _fontSize = 28;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
};

// The game's rich-text tags -> pango markup; everything else is escaped. Sizes are scaled to pixels.
std::string RichTextToPango(const std::string& text, float scale, bool rich = true);

}  // namespace engine
