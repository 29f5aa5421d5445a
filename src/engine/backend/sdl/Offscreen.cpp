// Software rendering onto an SDL surface, and PNG files through SDL_image.
#include "engine/backend/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
class SdlOffscreen : public OffscreenTarget {
  public:
    SdlOffscreen(int w, int h, bool fastPaths) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!_surface)
            throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        if (!_sdl) {
            SDL_FreeSurface(_surface);
            throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
        }
        _renderer = std::make_unique<SdlRenderer>(_sdl, _surface);
        _renderer->fastPaths = fastPaths;
    }
    ~SdlOffscreen() override {
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
    }
    Renderer& renderer() override { return *_renderer; }
    int width() const override { return _surface->w; }
    int height() const override { return _surface->h; }
    bool SavePng(const std::string& path) override {
        SDL_RenderFlush(_sdl);
        if (IMG_SavePNG(_surface, path.c_str()) != 0) {
            Log::Error("cannot save screenshot " + path + ": " + IMG_GetError());
            return false;
        }
        return true;
    }
    Color32 Pixel(int x, int y) override {
        SDL_RenderFlush(_sdl);
        if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {0, 0, 0, 0};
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

bool LoadPng(const std::string& path, int& width, int& height, std::vector<Color32>& pixels) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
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
