// The outline of a picture's body, read from the SVG text of our pictures; the focus mark takes its corner
// radius from it so the mark follows the shape of the button it frames.
#pragma once

#include <string_view>

#include "engine/scene/Math.h"

namespace engine {

// The outline of a picture's body, read from its SVG text: the first <rect> or <circle> of the picture
// (our button pictures draw their body first, then lips and shines). `radius` is the outline's corner radius
// in the picture's own pixels: the body's, grown by the body's inset from the picture's edges; `round` tells
// a circle, `size` the picture's width and height; all zero when the picture starts with another shape (a
// star) or is not readable.
struct PictureOutline {
    Vec2 size{};
    float radius = 0;
    bool round = false;
};
PictureOutline ReadPictureOutline(std::string_view svg);

// The corner radius, in layout units, of a picture with this outline drawn into a `w` x `h` rectangle: a
// circle's is half the shorter side; a rounded rectangle's scales with the picture.
float OutlineCornerRadius(const PictureOutline& outline, float w, float h);

}  // namespace engine
