// SDL_image opened on first use (see ImageCodecs.h).
#include "engine/backend/sdl/ImageCodecs.h"

#include "engine/backend/lazy/LazyLibrary.h"

namespace engine {

// The first call settles the result for the whole run: a failed load is not tried again, and later
// callers get the same error.
const ImageApi* LoadImageCodecs(std::string* error) {
    static LazyLibrary lib({"libSDL2_image-2.0.so.0"});
    static ImageApi api;
    // The chain stops at the first failure, whose message lib keeps; the table is handed out only
    // when complete.
    static const bool ok =
        lib.Open() && lib.Resolve("IMG_isPNG", api.isPNG) && lib.Resolve("IMG_isJPG", api.isJPG) &&
        lib.Resolve("IMG_LoadTyped_RW", api.LoadTyped_RW) && lib.Resolve("IMG_Load", api.Load) &&
        lib.Resolve("IMG_SavePNG_RW", api.SavePNG_RW) && lib.Resolve("IMG_SaveJPG_RW", api.SaveJPG_RW);
    if (!ok && error) *error = lib.error();
    return ok ? &api : nullptr;
}

}  // namespace engine
