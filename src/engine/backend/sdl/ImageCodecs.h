// SDL_image's PNG and JPEG codecs, opened the first time a picture file is read or written (see
// LazyLibrary.h): profile pictures, screenshots and the PNG files the tools compare.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace engine {

struct ImageApi {
    decltype(&IMG_isPNG) isPNG = nullptr;
    decltype(&IMG_isJPG) isJPG = nullptr;
    decltype(&IMG_LoadTyped_RW) LoadTyped_RW = nullptr;
    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_SavePNG_RW) SavePNG_RW = nullptr;
    decltype(&IMG_SaveJPG_RW) SaveJPG_RW = nullptr;
};

// The codecs, or null with `error` saying why SDL_image cannot be loaded.
const ImageApi* LoadImageCodecs(std::string* error = nullptr);

}  // namespace engine
