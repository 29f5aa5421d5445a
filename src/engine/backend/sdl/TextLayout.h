// The pango layout set-up shared by the renderer's text textures and the text measuring service, so a text
// is measured exactly as it is drawn. Backend-internal: it includes pango.
#pragma once

#include <pango/pangocairo.h>

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Makes pango's font map now: pango reads the system's font configuration and font list on a thread of its
// own, which then runs while the window opens instead of in front of the first text. Cheap to call again.
void StartLoadingFonts();

// A context on pango's cairo font map at 72 dpi, so one point is one pixel. The caller unrefs it.
PangoContext* NewTextContext();

// A layout of the request (markup, font list, pixel size, wrap width, alignment). Broken markup is logged and
// laid out as plain text. The caller unrefs it.
PangoLayout* NewTextLayout(PangoContext* context, const TextRequest& request);

// The key both text caches use: everything that changes the layout.
std::string TextRequestKey(const TextRequest& request);

// The pixel size of the texture the renderer draws a layout into: as wide as the text without wrapping, as
// wide as the wrap width with it; as tall as the lines.
struct TextLayoutBox {
    PangoRectangle logical;  // pango's logical extents in pixels
    int width = 1, height = 1;
};
TextLayoutBox MeasureTextLayout(PangoLayout* layout, const TextRequest& request);

}  // namespace engine
