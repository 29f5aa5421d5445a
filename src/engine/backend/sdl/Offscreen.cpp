// Software rendering onto an SDL surface, and PNG files through SDL_image.
#include "engine/backend/sdl/Offscreen.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/backend/sdl/ImageCodecs.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// The surface owns the pixels, the SDL renderer draws into it, and SdlRenderer draws through both.
// SavePng and Pixel read the surface directly, so they must flush the renderer first.
class SdlOffscreen : public OffscreenTarget {
  public:
    SdlOffscreen(int w, int h, bool fastPaths) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!_surface)
            throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        if (!_sdl) {
            // A constructor that throws never gets its destructor run, so the surface is freed by
            // hand here.
            SDL_FreeSurface(_surface);
            throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
        }
        _renderer = std::make_unique<SdlRenderer>(_sdl, _surface);
        _renderer->fastPaths = fastPaths;
    }
    ~SdlOffscreen() override {
        // Reverse order of creation: the wrapper uses the SDL renderer, which in turn draws into
        // the surface.
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
    }
    Renderer& renderer() override { return *_renderer; }
    int width() const override { return _surface->w; }
    int height() const override { return _surface->h; }
    // The PNG is made in memory, then written and closed with every error checked: SDL_image's own file
    // writer reports success on a full disk and leaves an empty file.
    bool SavePng(const std::string& path) override {
        // SDL may still hold queued drawing commands; without the flush the surface could lack the
        // latest ones.
        SDL_RenderFlush(_sdl);
        std::string why;
        const ImageApi* img = LoadImageCodecs(&why);
        if (!img) {
            Log::Error("cannot save screenshot " + path + ": " + why);
            return false;
        }
        std::vector<unsigned char> png;
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) {
            Log::Error("cannot save screenshot " + path + ": " + SDL_GetError());
            return false;
        }
        // The callbacks are plain function pointers and cannot capture, so the byte vector travels
        // in the stream's user data.
        rw->hidden.unknown.data1 = &png;
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
            const auto* bytes = static_cast<const unsigned char*>(data);
            out->insert(out->end(), bytes, bytes + size * num);
            // SDL expects the number of objects written, not bytes: size 4 and num 10 append 40
            // bytes and return 10.
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The 1 hands the stream to the writer, which closes it through the callback above and so
        // frees it. It must not be used or freed afterwards. An empty result counts as a failure
        // too.
        if (img->SavePNG_RW(_surface, rw, 1) != 0 || png.empty()) {
            Log::Error("cannot save screenshot " + path + ": " + IMG_GetError());
            return false;
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            Log::Error("cannot save screenshot " + path + ": " + std::strerror(errno));
            return false;
        }
        bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
        // fflush stands first so that it runs even after a short write. It brings out errors, such
        // as a full disk, that buffering has hidden so far.
        ok = std::fflush(f) == 0 && ok;
        // errno is kept now because fclose may overwrite it.
        int err = ok ? 0 : errno;
        // fclose runs in every case, so the file is never left open; its own error is reported
        // only when nothing failed earlier.
        if (std::fclose(f) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            Log::Error("cannot save screenshot " + path + ": " + std::strerror(err));
            // No half-written picture stays behind (only a plain file: the path may be a device).
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        }
        return ok;
    }
    Color32 Pixel(int x, int y) override {
        SDL_RenderFlush(_sdl);
        // Coordinates outside the surface give transparent black instead of reading beyond the
        // pixels.
        if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {0, 0, 0, 0};
        // Rows are pitch bytes apart, which may be more than width * 4, so the row is found in
        // bytes before indexing whole pixels.
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        Color32 c;
        SDL_GetRGBA(p, _surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

  private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};
}  // namespace

std::unique_ptr<OffscreenTarget> CreateOffscreenTarget(int width, int height, bool fastPaths) {
    return std::make_unique<SdlOffscreen>(width, height, fastPaths);
}

// Width, height and pixels are set only once loading and conversion have succeeded; on failure
// they keep their old values.
bool LoadPng(const std::string& path, int& width, int& height, std::vector<Color32>& pixels) {
    const ImageApi* img = LoadImageCodecs();
    if (!img) return false;
    SDL_Surface* loaded = img->Load(path.c_str());
    if (!loaded) return false;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, so they can be copied
    // one by one: pixel x = 2 is bytes 8 to 11 of its row.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width = s->w;
    height = s->h;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
