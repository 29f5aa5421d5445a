// Text measuring without a renderer or window: the pixel size a TextRequest lays out to, computed by the
// same pango layout code the renderer draws with, so layout code and tests can size boxes to real text.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

struct TextSize {
    int width = 0;   // the widest line (also with wrapping, where the drawn texture is the wrap width)
    int height = 0;  // all lines: the drawn texture's height
};

class TextMeasure {
  public:
    // Cached by the whole request; main thread only (pango's font map is per thread).
    static TextSize Measure(const TextRequest& request);
    static void ClearCache();
    static size_t CachedCount();
    // Whether a text was laid out in this font at this pixel size before, measured or drawn. The first
    // layout at a size finds and loads the font for it, which costs far more than laying out the text.
    static bool FontSizeUsed(const std::string& font, float pixelSize);
    // The cache is dropped whole when it grows past this many requests (texts with changing numbers).
    static constexpr size_t kMaxCached = 4096;
};

}  // namespace engine
