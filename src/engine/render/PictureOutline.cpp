// Reading a picture's outline from its SVG text (see PictureOutline.h).
#include "engine/render/PictureOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// The value of attribute `name` in one SVG element's text; NaN when absent.
float Attribute(std::string_view element, std::string_view name) {
    for (size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
        // A whole attribute name: preceded by a space, followed by ="
        if (at == 0 || element[at - 1] != ' ') continue;
        const size_t eq = at + name.size();
        if (eq + 1 >= element.size() || element[eq] != '=' || element[eq + 1] != '"') continue;
        const std::string value(element.substr(eq + 2, element.find('"', eq + 2) - (eq + 2)));
        char* end = nullptr;
        const float v = std::strtof(value.c_str(), &end);
        if (end == value.c_str()) return NAN;
        return v;
    }
    return NAN;
}

std::string_view Element(std::string_view svg, size_t start) {
    const size_t end = svg.find('>', start);
    return end == std::string_view::npos ? std::string_view{} : svg.substr(start, end - start);
}

}  // namespace

PictureOutline ReadPictureOutline(std::string_view svg) {
    PictureOutline out;
    const size_t root = svg.find("<svg");
    if (root == std::string_view::npos) return out;
    const std::string_view head = Element(svg, root);
    const float w = Attribute(head, "width"), h = Attribute(head, "height");
    if (!(w > 0) || !(h > 0)) return out;
    // The first drawn shape after the root element.
    const size_t rect = svg.find("<rect", root), circle = svg.find("<circle", root);
    const size_t poly =
        std::min({svg.find("<polygon", root), svg.find("<path", root), svg.find("<ellipse", root)});
    const size_t first = std::min(rect, circle);
    if (first == std::string_view::npos || poly < first) return out;
    if (first == circle) {
        const float r = Attribute(Element(svg, circle), "r");
        if (!(r > 0)) return out;
        out.round = true;
        out.radius = r;
    } else {
        // A body set in from the picture's edges (room for its lip) rounds the picture's outline the more.
        const std::string_view body = Element(svg, rect);
        const float rx = Attribute(body, "rx"), x = Attribute(body, "x"), y = Attribute(body, "y");
        const float inset = std::max(std::min(x > 0 ? x : 0.0f, y > 0 ? y : 0.0f), 0.0f);
        out.radius = rx > 0 ? rx + inset : 0;
    }
    out.size = {w, h};
    return out;
}

float OutlineCornerRadius(const PictureOutline& outline, float w, float h) {
    if (outline.size.x <= 0 || outline.size.y <= 0) return 0;
    if (outline.round) return std::min(w, h) * 0.5f;
    const float scale = std::min(w / outline.size.x, h / outline.size.y);
    return std::min(outline.radius * scale, std::min(w, h) * 0.5f);
}

}  // namespace engine
