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

    // The layer keeps showing the picture it shows now, whatever the subtree comes to show, until Release;
    // meanwhile a new content is made in the frames' spare time, so the frame that shows it makes nothing.
    // (A wheel that turns shows its face while the face after the win is made.)
    void Hold();
    void Release() { _held.clear(); }

    void Draw(DrawContext& ctx) override;
    unsigned char Roles() const override { return kRoleGraphic | kRoleCachedLayer; }
    bool HitTest(Vec2, const Rect&) const override { return false; }

    // The last draw showed a picture of the layer, so the subtree is not drawn itself.
    bool CoversChildren() const { return _covers && enabled(); }
    // The texture's key with the renderer.
    std::string Key() const;

  private:
    uint64_t _serial;
    std::string _content;
    std::string _shownKey;  // the texture last drawn, let go of when another takes its place
    std::string _held;      // while held: the texture shown
    std::string _aheadKey;  // the content last queued to be made in spare time
    const Renderer* _shownWith = nullptr;
    bool _covers = false;
    // Made in spare time: queued to be made (after the subtree's own pictures, when the tree is made ahead),
    // a part at each turn.
    bool _making = false;
};

}  // namespace engine
