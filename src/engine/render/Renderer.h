// The drawing interface the scene draws through: coloured, optionally textured triangle meshes in screen
// pixels (origin top-left, y down), clip rectangles, and cached sprite and text textures. Backends implement
// it.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Color.h"
#include "engine/scene/Math.h"

namespace engine {

struct Picture;

struct Vertex {
    Vec2 pos;       // screen pixels
    Color32 color;  // straight (not premultiplied) alpha
    Vec2 uv;        // 0..1 over the texture
};

// A texture the backend owns; id 0 means none (draw untextured or nothing).
struct TextureInfo {
    int id = 0;
    int width = 0, height = 0;  // pixels
};

enum class TextAlign { Left, Center, Right };

struct TextRequest {
    std::string markup;    // pango markup, already converted from the game's rich text
    std::string font;      // font family list, e.g. "DejaVu Sans, Droid Sans Fallback"
    float pixelSize = 28;  // font size in output pixels
    int wrapWidth = -1;    // pixels; -1: no wrapping
    TextAlign align = TextAlign::Left;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    // Shows (or finishes) the frame and lets the texture caches drop what has not been used for a while.
    virtual void EndFrame() = 0;

    // Texture of an SVG file rendered at exactly w x h pixels; cached by (path, w, h). id 0 when unreadable.
    virtual TextureInfo SpriteTexture(const std::string& path, int w, int h) = 0;
    // Texture of a decoded picture scaled to w x h pixels; cached by (picture, w, h). id 0 when the
    // backend draws no pictures.
    virtual TextureInfo PictureTexture(const Picture&, int, int) { return {}; }
    // Texture of laid-out text; cached by the whole request.
    virtual TextureInfo TextTexture(const TextRequest& request) = 0;

    // Texture of w x h pixels holding what `draw` draws on it, through the renderer it is handed and in that
    // texture's pixels (origin top-left); cached by key. id 0 when the backend cannot draw into a texture
    // (the caller then draws the content itself each frame) or when a step of the content could not be
    // drawn there. The content's own textures are made on the way as for any drawing.
    virtual TextureInfo LayerTexture(const std::string& key, int w, int h,
                                     const std::function<void(Renderer&)>& draw) {
        (void)key, (void)w, (void)h, (void)draw;
        return {};
    }
    // Makes the texture LayerTexture would give in parts, in the spare time of frames: each call draws for
    // about budgetMs and says whether the texture is made (true too when the backend makes none). The
    // content is taken as it is at the first call.
    virtual bool PrepareLayerTexture(const std::string& key, int w, int h,
                                     const std::function<void(Renderer&)>& draw, double budgetMs) {
        (void)key, (void)w, (void)h, (void)draw, (void)budgetMs;
        return true;
    }
    // Lets go of a texture LayerTexture made (its content changed and will not come back).
    virtual void ForgetLayerTexture(const std::string& key) { (void)key; }

    // Triangles (indices into v, three per triangle). tex 0: untextured.
    virtual void DrawMesh(const Vertex* v, int vertexCount, const int* indices, int indexCount, int tex) = 0;

    // Clip rectangles nest: a pushed rect is intersected with the current one.
    virtual void PushClip(Rect screenRect) = 0;
    virtual void PopClip() = 0;
    // The clip pushed last is a scroll view's, and its content is placed from this whole-pixel row of the
    // target: a renderer that moves a scrolled list's pixels takes the change since the last frame as the
    // list's move instead of guessing it from what the list draws.
    virtual void ScrollContentAt(float screenY) { (void)screenY; }

    // Forgets what the target shows, so the next frame is drawn in full even when it is unchanged (a window
    // uncovered or resized, or a benchmark timing the drawing itself).
    virtual void Invalidate() {}
    // The last EndFrame found the frame equal to the one on the target and left it there.
    virtual bool LastFrameUnchanged() const { return false; }
    // Makes ready, in a frame's spare time, the working memory a dialog's first frame would otherwise take
    // from the system (the copy of the screen kept under a translucent veil).
    virtual void PrepareFrameBuffers() {}

    // Number of cached textures (sprites + texts), for benchmarks and tests of the caches.
    virtual int CachedTextureCount() const = 0;
};

}  // namespace engine
