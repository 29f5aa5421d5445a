// Pictures made from decoded pixels; the decoder itself lives with the SDL backend.
#include "engine/render/Picture.h"

#include <atomic>

namespace engine {

std::shared_ptr<const Picture> Picture::Make(int width, int height, std::vector<uint32_t> argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return nullptr;
    static std::atomic<uint64_t> next{1};
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = height;
    p->argb = std::move(argb);
    p->serial = next.fetch_add(1);
    return p;
}

}  // namespace engine
