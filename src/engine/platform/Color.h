// RGBA colour with float channels in 0..1, and the 8-bit form used by meshes and pictures.
#pragma once

#include <cstdint>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB or 0xRRGGBBAA (when hasAlpha) literal, as written in templates and themes.
    static constexpr Color FromHex(uint32_t hex, bool hasAlpha = false) {
        if (!hasAlpha) hex = (hex << 8) | 0xFFu;
        return Color(((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f,
                     ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f);
    }
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
