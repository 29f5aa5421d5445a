// Image: a rectangle in a colour, optionally showing a sprite (an SVG rendered at its drawn pixel size).
// With no sprite and alpha 0 it still receives touches: an invisible touch area.
// A sliced image (slice > 0) keeps the picture's border of that many units at its own size and stretches
// only the middle, so a rounded panel fills a rect of any shape without squashing its corners.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
  public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string name) {
        _sprite = std::move(name);
        _path.clear();
        _native = {};
    }

    float slice() const { return _slice; }
    void SetSlice(float units) { _slice = units > 0 ? units : 0; }

    // Sizes the rectangle to the sprite's own size (kept when the sprite gives none).
    void SetNativeSize();

    int Texture(const DrawContext& ctx, const Rect& rect) override;
    // The texture of the picture file at `path` drawn at `size` units, `scale` pixels per unit: the one an
    // image of that size draws with (so one made ahead is the one found later).
    static int SpriteTextureAt(Renderer& renderer, const std::string& path, Vec2 size, float scale);
    void PopulateMesh(Mesh& mesh, const Rect& rect) override;

  private:
    std::string _sprite;
    std::string _path;  // resolved lazily
    float _slice = 0;
    Vec2 _native{};  // the sliced picture's own size, looked up with the path
};

}  // namespace engine
