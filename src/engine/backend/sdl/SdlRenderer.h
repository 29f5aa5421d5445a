// Renderer on an SDL_Renderer (window or software surface): quads through SDL's fast copy and fill paths,
// other meshes through SDL_RenderGeometry, pango + cairo text and librsvg sprites cached as textures.
// A frame is recorded first and replayed at EndFrame; on a software surface an unchanged frame is not drawn
// again, since the surface still holds it.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Does not take ownership. softwareTarget: the surface a software renderer draws on, when known; it lets
    // unchanged frames be skipped and opaque fills be cut to suit SDL's fill routine.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderer() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    TextureInfo SpriteTexture(const std::string& path, int w, int h) override;
    TextureInfo PictureTexture(const Picture& picture, int w, int h) override;
    TextureInfo TextTexture(const TextRequest& request) override;
    void DrawMesh(const Vertex* v, int vertexCount, const int* indices, int indexCount, int tex) override;
    void PushClip(Rect screenRect) override;
    void PopClip() override;
    int CachedTextureCount() const override { return static_cast<int>(_cache.size()); }
    void Invalidate() override { _prevValid = false; }
    // The software surface drawn on from now (a resized window's new surface); its pixels are not the
    // last frame's, so the next frame is drawn in full.
    void SetSoftwareTarget(SDL_Surface* target) {
        _target = target;
        _prevValid = false;
    }
    bool LastFrameUnchanged() const override { return _lastUnchanged; }

    // Bytes of texture pixels the caches keep. Beyond it the textures unused for longest are dropped, but
    // never one drawn in this frame: a screen that comes back after a while finds its textures still there.
    size_t cacheBudgetBytes = 48u << 20;
    size_t CachedTextureBytes() const { return _cachedBytes; }
    // Off: every frame is drawn in full with one SDL call per mesh and whole textures (the reference the
    // faster paths are compared with in tests). On a software target, pictures drawn larger or smaller than
    // their texture are scaled and blended here either way (SDL's scaling blitter is several times slower).
    bool fastPaths = true;
    // A window that keeps showing what was last presented (until Invalidate) may skip unchanged frames too.
    bool keepsPresentedFrame = false;
    // A premultiplied ARGB pixel (cairo's) as straight ARGB (SDL's), rounding down as x * 255 / alpha does.
    static uint32_t Straight(uint32_t premultiplied);
    // Frames replayed / skipped because they matched the previous one (for tests and benchmarks).
    uint64_t framesDrawn = 0, framesSkipped = 0;

  private:
    static constexpr size_t kKeptPixels = 128 * 128;
    static constexpr size_t kScratchPixels = 512 * 512;
    struct Entry {
        TextureInfo info;
        uint64_t lastUsed = 0;
        size_t bytes = 0;  // the texture's pixels, and the copy kept of a small one
    };
    void Remember(const std::string& key, TextureInfo info);
    void TrimCache();
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        SDL_Rect ink{0, 0, 0, 0};      // bounds of the pixels that are not fully transparent (w 0: none)
        std::vector<uint32_t> pixels;  // straight ARGB, kept for small textures so tinted copies skip SDL
        bool lockable = false;         // a streaming texture of a software target: its pixels are at hand
    };
    // One recorded drawing step; meshes index into the frame's vertex and index arrays.
    struct Cmd {
        enum Kind : int { Mesh, Push, Pop } kind = Mesh;
        int tex = 0;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect clip;
        bool operator==(const Cmd&) const = default;
    };
    struct Frame {
        Color clear;
        std::vector<Cmd> cmds;
        std::vector<Vertex> verts;
        std::vector<int> indices;
        bool SameAs(const Frame& o) const;
        void Clear() {
            cmds.clear();
            verts.clear();
            indices.clear();
        }
    };
    TextureInfo Upload(const uint32_t* premultipliedArgb, int w, int h, int stride);
    std::vector<uint32_t> _scratch;  // conversion buffer of large uploads, reused
    void Replay(const Frame& f);
    void Draw(const Vertex* v, int n, const int* idx, int m, int tex);
    bool TargetRect(const SDL_FRect& dst, SDL_Rect& out) const;
    bool DirectTarget() const;  // a software surface whose pixels can be written here
    void FillOpaque(const SDL_FRect& dst, Color32 c);
    bool FillBlended(const SDL_FRect& dst, Color32 c);
    bool CopyTinted(const Tex& t, int x, int y, Color32 c);
    bool DrawRects(const Vertex* v, int n, const int* idx, int m, const Tex& t);
    bool CopyScaled(const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, Color32 c);
    void Clip(Rect r);
    void Unclip();
    void ApplyClip();

    SDL_Renderer* _r;
    SDL_Surface* _target;
    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<int, Tex> _textures;
    std::vector<SDL_Rect> _clips;
    bool _clipEmpty = false;
    int _nextId = 1;
    size_t _cachedBytes = 0;
    uint64_t _frame = 0;
    Frame _cur, _prev;  // this frame as recorded, and the one on the target now
    bool _prevValid = false;
    bool _lastUnchanged = false;
    std::vector<SDL_Vertex> _geom;
    void* _pangoContext = nullptr;                     // PangoContext*, kept out of this header's includes
    std::unordered_map<std::string, void*> _pictures;  // parsed SVG documents (RsvgHandle*), null: unreadable
};

}  // namespace engine
