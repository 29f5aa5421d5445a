// PNG and JPEG decoding through SDL_image, into premultiplied ARGB pictures, and the way back.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/sdl/ImageCodecs.h"
#include "engine/render/Picture.h"

namespace engine {

namespace {
void Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}
}  // namespace

// Returns null on every failure, with the reason in error if the caller passed one. On success the
// picture has its own pixel buffer and no longer depends on bytes.
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string* error, size_t maxPixels) {
    if (bytes.size() < 8) {
        Fail(error, "too short for a picture");
        return nullptr;
    }
    std::string why;
    const ImageApi* img = LoadImageCodecs(&why);
    if (!img) {
        Fail(error, why);
        return nullptr;
    }
    // The stream reads the caller's memory without copying it; it is closed before this function
    // returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Fail(error, SDL_GetError());
        return nullptr;
    }
    // Only the two formats a profile picture comes in; anything else is refused before decoding.
    const bool png = img->isPNG(rw) != 0;
    // The format tests put the read position back, so the second test and the decoder both start
    // at the beginning.
    const bool jpg = !png && img->isJPG(rw) != 0;
    if (!png && !jpg) {
        SDL_RWclose(rw);
        Fail(error, "neither PNG nor JPEG");
        return nullptr;
    }
    // The 1 makes the loader close the stream, on failure too, so only the refusal above closes it
    // itself.
    SDL_Surface* loaded = img->LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
    if (!loaded) {
        Fail(error, std::string("cannot decode: ") + IMG_GetError());
        return nullptr;
    }
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (loaded->w <= 0 || loaded->h <= 0 ||
        static_cast<size_t>(loaded->w) * static_cast<size_t>(loaded->h) > maxPixels) {
        SDL_FreeSurface(loaded);
        Fail(error, "picture size out of range");
        return nullptr;
    }
    SDL_Surface* s = loaded->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? loaded
                         : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // When no conversion was needed, s is the loaded surface itself and must survive. Otherwise
    // the original goes, even if the conversion returned null.
    if (s != loaded) SDL_FreeSurface(loaded);
    if (!s) {
        Fail(error, std::string("cannot convert: ") + SDL_GetError());
        return nullptr;
    }
    const int w = s->w, h = s->h;
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t* out = px.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Opaque pixels are the same in both forms and skip the arithmetic.
            if (a == 255) {
                out[x] = p;
                continue;
            }
            // Premultiplying rounds down: red 200 at alpha 128 gives 200 * 128 / 255 = 100. No
            // channel ends up above its alpha.
            const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255,
                           b = (p & 255) * a / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_FreeSurface(s);
    return Picture::Make(w, h, std::move(px));
}

// Undoes the premultiplication, since PNG stores straight colours, then encodes in memory. Any
// failure gives an empty string.
std::string EncodePicture(const Picture& picture, PictureFormat format, int quality) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    std::vector<uint32_t> straight(picture.argb.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        const uint32_t p = picture.argb[i];
        const uint32_t a = p >> 24;
        // Alpha 0 has no colour to recover and would divide by zero, so it becomes plain 0.
        if (a == 0 || a == 255) {
            straight[i] = a ? p : 0;
            continue;
        }
        // Red 100 at alpha 128 gives 100 * 255 / 128 = 199, one less than the 200 it may have come
        // from, as both ways round down. The limit of 255 keeps a channel larger than its alpha
        // from spilling into its neighbour.
        auto un = [a](uint32_t c) { return std::min<uint32_t>(c * 255 / a, 255); };
        straight[i] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
    const ImageApi* img = LoadImageCodecs();
    if (!img) return {};
    // The surface borrows the memory of straight, which must stay in place until the surface is
    // freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), picture.width, picture.height, 32,
                                                        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    std::string out;
    // Into a buffer larger than any PNG or JPEG of these pixels can be (the raw pixels plus room for the
    // headers and the per-row filter bytes).
    std::vector<char> buffer(static_cast<size_t>(picture.width) * picture.height * 5 + 65536);
    SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    int rc = -1;
    if (mem) {
        // The 0 keeps the stream open after saving, because its position then tells how many bytes
        // of the buffer are the file. Quality matters for JPEG only.
        rc = format == PictureFormat::Png ? img->SavePNG_RW(s, mem, 0) : img->SaveJPG_RW(s, mem, 0, quality);
        const Sint64 written = SDL_RWtell(mem);
        if (rc == 0 && written > 0) out.assign(buffer.data(), static_cast<size_t>(written));
        SDL_RWclose(mem);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace engine
