// Pango layouts of text requests, shared by SdlRenderer::TextTexture and TextMeasure.
#include "engine/backend/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/render/TextMeasure.h"

namespace engine {

// Turns a text request into a pango layout, a cache key and a pixel box. A caller makes one
// context with NewTextContext, hands it to NewTextLayout for each request, then passes the layout
// and the same request to MeasureTextLayout, as both read the wrap width. Each layout made also
// enters its font and size in a process-wide set, which TextMeasure::FontSizeUsed looks up.
void StartLoadingFonts() {
    pango_cairo_font_map_get_default();
}

PangoContext* NewTextContext() {
    PangoContext* pc = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(pc, 72.0);
    return pc;
}

namespace {
// The fonts and pixel sizes laid out so far (the font map keeps what it loaded for them).
std::unordered_set<std::string>& FontSizesUsed() {
    static std::unordered_set<std::string> used;
    return used;
}
// Clamps as NewTextLayout does, so sizes 0.4 and 1 share one key, ending in "|1.000000".
std::string FontSizeKey(const std::string& font, double pixelSize) {
    return font + "|" + std::to_string(std::max(1.0, pixelSize));
}
}  // namespace

bool TextMeasure::FontSizeUsed(const std::string& font, float pixelSize) {
    return FontSizesUsed().count(FontSizeKey(font, pixelSize)) > 0;
}

PangoLayout* NewTextLayout(PangoContext* pc, const TextRequest& rq) {
    FontSizesUsed().insert(FontSizeKey(rq.font, rq.pixelSize));
    PangoLayout* layout = pango_layout_new(pc);
    PangoFontDescription* fd = pango_font_description_from_string(rq.font.c_str());
    // An absolute size is in device units, PANGO_SCALE (1024) to the pixel: 20 pixels become
    // 20480.
    pango_font_description_set_absolute_size(fd,
                                             std::max(1.0, static_cast<double>(rq.pixelSize)) * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    GError* err = nullptr;
    // A trial parse without outputs, because pango_layout_set_markup returns no error to act on.
    // Markup such as "a < b" fails here and is shown literally.
    if (pango_parse_markup(rq.markup.c_str(), -1, 0, nullptr, nullptr, nullptr, &err)) {
        pango_layout_set_markup(layout, rq.markup.c_str(), -1);
    } else {
        Log::Error(std::string("text markup is broken (") + (err ? err->message : "?") + "): " + rq.markup);
        if (err) g_error_free(err);
        pango_layout_set_text(layout, rq.markup.c_str(), -1);
    }
    // At 0 or below the width stays unset, so lines break only where the text itself breaks.
    if (rq.wrapWidth > 0) {
        pango_layout_set_width(layout, rq.wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, rq.align == TextAlign::Left     ? PANGO_ALIGN_LEFT
                                       : rq.align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                       : PANGO_ALIGN_RIGHT);
    return layout;
}

// The size is rounded to sixteenths of a pixel: 20 and 20.03 both give 320 and share an entry,
// 20.05 gives 321.
std::string TextRequestKey(const TextRequest& rq) {
    return rq.font + "|" + std::to_string(std::lround(rq.pixelSize * 16)) + "|" +
           std::to_string(rq.wrapWidth) + "|" + std::to_string(static_cast<int>(rq.align)) + "|" + rq.markup;
}

TextLayoutBox MeasureTextLayout(PangoLayout* layout, const TextRequest& rq) {
    TextLayoutBox box;
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, &box.logical);
    // A wrapped box keeps the full width, since pango aligns lines within it: text 80 wide wrapped
    // at 200 gives 200. The floor of 1 covers empty text.
    box.width = rq.wrapWidth > 0 ? rq.wrapWidth : std::max(1, box.logical.width);
    box.height = std::max(1, box.logical.height);
    return box;
}

}  // namespace engine
