// Sprite name resolution with a per-name cache, and the default font list.
#include "engine/render/Assets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_map>

#include <librsvg/rsvg.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {
struct AssetState {
    Assets::SpriteResolver resolver;
    std::vector<std::string> folders;
    std::unordered_map<std::string, std::string> cache;
    // Both maps are keyed by file, not name, so they stay valid when a new resolver or folder
    // points a name at another file.
    std::unordered_map<std::string, Vec2> sizes;               // by file path
    std::unordered_map<std::string, PictureOutline> outlines;  // by file path
    std::set<std::string> reported;
    std::string font = "DejaVu Sans, Droid Sans Fallback";
};
AssetState& State() {
    static AssetState s;
    return s;
}
}  // namespace

void Assets::SetSpriteResolver(SpriteResolver resolver) {
    State().resolver = std::move(resolver);
    // Names may now lead to other files, so the cached paths go. The reported names stay, so a
    // name already logged as missing is not logged again.
    State().cache.clear();
}

void Assets::AddSpriteFolder(std::string folder) {
    State().folders.push_back(std::move(folder));
    State().cache.clear();
}

void Assets::ClearSpriteFolders() {
    State().folders.clear();
    State().cache.clear();
    State().reported.clear();
}

// The resolver is asked first. Only when it gives an empty path are the folders searched, in the
// order they were added, and the first match wins.
std::string Assets::ResolveSprite(std::string_view name) {
    AssetState& s = State();
    std::string key(name);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    std::string path;
    if (s.resolver) path = s.resolver(name);
    if (path.empty()) {
        // "btn_close" and "btn_close.svg" both look for btn_close.svg, yet each spelling has its
        // own cache entry.
        std::string file = key.ends_with(".svg") ? key : key + ".svg";
        for (auto& f : s.folders) {
            std::error_code ec;
            auto candidate = std::filesystem::path(f) / file;
            // With the error code passed in, a folder that cannot be read counts as no match
            // instead of throwing.
            if (std::filesystem::is_regular_file(candidate, ec)) {
                path = candidate.string();
                break;
            }
        }
    }
    if (path.empty() && s.reported.insert(key).second) Log::Error("sprite not found: " + key);
    // Misses are cached too, as an empty path: a file added later is not found until one of the
    // setters above clears the cache.
    s.cache[key] = path;
    return path;
}

Vec2 Assets::SpriteSize(std::string_view name) {
    std::string path = ResolveSprite(name);
    if (path.empty()) return {};
    AssetState& s = State();
    if (auto it = s.sizes.find(path); it != s.sizes.end()) return it->second;
    Vec2 size;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (handle) {
        double w = 0, h = 0;
        if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
            size = {static_cast<float>(w), static_cast<float>(h)};
        else
            Log::Error("sprite without a size: " + path);
        g_object_unref(handle);
    } else {
        Log::Error("sprite not readable: " + path + (err ? std::string(": ") + err->message : std::string()));
    }
    if (err) g_error_free(err);
    // A failure is stored as a zero size, so a broken file is parsed and logged once, not on each
    // call.
    s.sizes[path] = size;
    return size;
}

PictureOutline Assets::SpriteOutline(std::string_view name) {
    std::string path = ResolveSprite(name);
    if (path.empty()) return {};
    AssetState& s = State();
    if (auto it = s.outlines.find(path); it != s.outlines.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, which gives the all-zero outline, and that
    // is cached as well.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return s.outlines[path] = ReadPictureOutline(text);
}

const std::string& Assets::DefaultFont() {
    return State().font;
}
void Assets::SetDefaultFont(std::string font) {
    State().font = std::move(font);
}

}  // namespace engine
