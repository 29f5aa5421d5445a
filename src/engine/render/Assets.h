// Where sprites come from: a sprite name ("btn_close") resolves to an SVG file. The game installs a resolver
// (themes swap folders); without one, the sprite folders are searched for "<name>.svg".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PictureOutline.h"
#include "engine/scene/Math.h"

namespace engine {

class Assets {
  public:
    using SpriteResolver = std::function<std::string(std::string_view name)>;

    static void SetSpriteResolver(SpriteResolver resolver);
    static void AddSpriteFolder(std::string folder);
    static void ClearSpriteFolders();
    // The SVG path for a sprite name; empty (and one logged error per name) when none is found.
    static std::string ResolveSprite(std::string_view name);
    // The sprite's own size in pixels (the SVG's width and height), read once per file; zero when the
    // sprite is missing or its picture gives no size.
    static Vec2 SpriteSize(std::string_view name);
    // The outline of the sprite's body (its first rectangle or circle), read once per file; empty when the
    // sprite is missing or starts with another shape.
    static PictureOutline SpriteOutline(std::string_view name);
    // Default font family list for texts that name none.
    static const std::string& DefaultFont();
    static void SetDefaultFont(std::string font);
};

}  // namespace engine
