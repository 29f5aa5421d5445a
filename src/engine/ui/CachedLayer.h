// CachedLayer: draws what lies under its node once into one texture of the node's rect, and from then on
// draws that texture instead, moved, turned and scaled with the node: a wheel of many turned pictures and
// texts costs one turned picture a frame. The content is taken to stay as it is: its owner names it with
// SetContent, and a new name draws it again (so does a new size in pixels). Where the renderer cannot draw
// into a texture (a window's GPU, which turns pictures cheaply), the subtree is drawn as usual.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class CachedLayer : public ComponentOf<CachedLayer, Graphic> {
  public:
    CachedLayer();
    // A copy is a layer of its own: it makes its own texture.
    CachedLayer(const CachedLayer& other);

    // Names what the subtree shows; a name other than the last one draws the layer again.
    void SetContent(std::string name) { _content = std::move(name); }
    const std::string& content() const { return _content; }

    void Draw(DrawContext& ctx) override;
    unsigned char Roles() const override { return kRoleGraphic | kRoleCachedLayer; }
    bool HitTest(Vec2, const Rect&) const override { return false; }

    // The last draw showed the texture, so the subtree is not drawn itself.
    bool CoversChildren() const { return _covers && enabled(); }
    // Pixels of the layer while it waits to be made ahead (after the pictures under it), else 0.
    double PendingPixels(float scale) const;
    // The texture's key with the renderer.
    std::string Key() const;

  private:
    uint64_t _serial;
    std::string _content;
    std::string _drawnKey;  // the texture last drawn, let go of when the content changes
    const Renderer* _drawnWith = nullptr;
    bool _covers = false;
    bool _queuedAhead = false;  // made ahead after its subtree (see World::PrepareAheadAgain)
    bool _madeAhead = false;
};

}  // namespace engine
