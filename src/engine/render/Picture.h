// A raster picture decoded at run time (a head picture downloaded from the player's social profile): its
// pixels in premultiplied ARGB, as cairo keeps them, drawn by an Image scaled to the size it is shown at.
// Immutable once made and shared by every image that shows it; its serial keys the renderer's cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // premultiplied, rows from the top, width * height pixels
    uint64_t serial = 0;         // unique per picture made in this process

    // Null when the size and the pixel count disagree or the size is empty.
    static std::shared_ptr<const Picture> Make(int width, int height, std::vector<uint32_t> argb);
};

// Decodes the bytes of a PNG or JPEG file. Null, with the reason in `error` when given, for anything else
// (another format, a truncated or damaged file, or a picture larger than `maxPixels`).
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string* error = nullptr,
                                             size_t maxPixels = 4096u * 4096u);

enum class PictureFormat { Png, Jpeg };
// The file bytes of a picture in PNG or JPEG (quality 1 to 100); empty when it cannot be encoded. For tests,
// benchmarks and tools that need a picture file.
std::string EncodePicture(const Picture& picture, PictureFormat format, int quality = 90);

// What an image shows: a sprite of the game's resources by name, or a decoded picture. Empty: neither.
struct TextureRef {
    std::string sprite;
    std::shared_ptr<const Picture> picture;

    bool empty() const { return sprite.empty() && !picture; }
    static TextureRef Sprite(std::string name) { return {std::move(name), nullptr}; }
    static TextureRef Of(std::shared_ptr<const Picture> p) { return {std::string(), std::move(p)}; }
};

}  // namespace engine
