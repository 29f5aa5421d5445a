// The game's renderer on SDL's software renderer drawing into a surface of one format, for tests that read
// the pixels drawn. With `direct` the game's renderer knows the surface and writes its pixels itself, as
// it does on a window; without, it goes through SDL's own drawing only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"

namespace testsupport {

struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    SoftwareTarget(int w, int h, Uint32 format, bool direct = true) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) renderer = std::make_unique<engine::SdlRenderer>(sdl, direct ? surface : nullptr);
    }
    ~SoftwareTarget() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    uint32_t Pixel(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                 y * surface->pitch)[x];
    }
};

}  // namespace testsupport
