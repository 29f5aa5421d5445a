// Sprite name resolution with a per-name cache, and the default font list.
#include "engine/render/Assets.h"

#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/platform/Log.h"

namespace engine {
namespace {
struct AssetState {
    Assets::SpriteResolver resolver;
    std::vector<std::string> folders;
    std::unordered_map<std::string, std::string> cache;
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

std::string Assets::ResolveSprite(std::string_view name) {
    AssetState& s = State();
    std::string key(name);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    std::string path;
    if (s.resolver) path = s.resolver(name);
    if (path.empty()) {
        std::string file = key.ends_with(".svg") ? key : key + ".svg";
        for (auto& f : s.folders) {
            std::error_code ec;
            auto candidate = std::filesystem::path(f) / file;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                path = candidate.string();
                break;
            }
        }
    }
    if (path.empty() && s.reported.insert(key).second) Log::Error("sprite not found: " + key);
    s.cache[key] = path;
    return path;
}

const std::string& Assets::DefaultFont() { return State().font; }
void Assets::SetDefaultFont(std::string font) { State().font = std::move(font); }

}  // namespace engine
