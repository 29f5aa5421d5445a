// Renderer on an SDL_Renderer (window or software surface): quads through SDL's fast copy and fill paths,
// other meshes through SDL_RenderGeometry, pango + cairo text and librsvg sprites cached as textures.
// A frame is recorded first and replayed at EndFrame; on a software surface an unchanged frame is not drawn
// again, since the surface still holds it, and a changed one is drawn only where it differs from the one
// the surface holds (its damage): a scrolled list's pixels are moved instead of drawn again, and what lies
// still under a full-screen translucent veil is kept as a snapshot and not replayed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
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
    TextureInfo LayerTexture(const std::string& key, int w, int h,
                             const std::function<void(Renderer&)>& draw) override;
    bool PrepareLayerTexture(const std::string& key, int w, int h, const std::function<void(Renderer&)>& draw,
                             double budgetMs) override;
    void ForgetLayerTexture(const std::string& key) override;
    void PushClip(Rect screenRect) override;
    void PopClip() override;
    void ScrollContentAt(float screenY) override;
    int CachedTextureCount() const override { return static_cast<int>(_cache.size()); }
    void Invalidate() override {
        _prevValid = false;
        _snapValid = false;
    }
    // The software surface drawn on from now (a resized window's new surface); its pixels are not the
    // last frame's, so the next frame is drawn in full.
    void SetSoftwareTarget(SDL_Surface* target) {
        _target = target;
        _prevValid = false;
        _snapValid = false;
    }
    bool LastFrameUnchanged() const override { return _lastUnchanged; }
    // The snapshot under a veil is sized and its pages touched here, ahead, instead of in the veil's frame.
    void PrepareFrameBuffers() override;

    // Bytes of texture pixels the caches keep. Beyond it the textures unused for longest are dropped, but
    // never one drawn in this frame: a screen that comes back after a while finds its textures still there.
    size_t cacheBudgetBytes = 48u << 20;
    size_t CachedTextureBytes() const { return _cachedBytes; }
    // Parsed pictures kept for drawing at other sizes; the ones drawn longest ago go beyond it.
    size_t keptPictures = 8;
    // Pictures read and parsed so far (for tests and benchmarks).
    uint64_t picturesParsed = 0;
    // Off: every frame is drawn in full with one SDL call per mesh and whole textures (the reference the
    // faster paths are compared with in tests). On a software target, pictures drawn larger or smaller than
    // their texture are scaled and blended here either way (SDL's scaling blitter is several times slower).
    bool fastPaths = true;
    // A window that keeps showing what was last presented (until Invalidate) may skip unchanged frames too.
    bool keepsPresentedFrame = false;
    // The host presents the frame itself (a window surface shows just LastDamage()), so EndFrame does not.
    bool hostPresents = false;
    // A premultiplied ARGB pixel (cairo's) as straight ARGB (SDL's), rounding down as x * 255 / alpha does.
    static uint32_t Straight(uint32_t premultiplied);
    // Frames replayed / skipped because they matched the previous one (for tests and benchmarks).
    uint64_t framesDrawn = 0, framesSkipped = 0;
    // Textures made from pictures and texts (each drawn once at its size and then kept).
    uint64_t texturesMade = 0;
    // Of the frames drawn: drawn only in part, with a scrolled list's pixels moved, started from a snapshot.
    uint64_t framesPartial = 0, framesScrolled = 0, framesFromSnapshot = 0;
    // The parts of the target the last frame changed, disjoint: empty when nothing was drawn, the whole
    // target when it was drawn in full. A window surface presents just these.
    const std::vector<SDL_Rect>& LastDamage() const { return _damage; }
    // Of the last frame drawn on a software surface: the parts drawn again (the damage without the moved
    // lists' pixels).
    const std::vector<SDL_Rect>& LastRedrawn() const { return _redraw; }

  private:
    static constexpr size_t kScratchPixels = 512 * 512;
    // Pictures and texts up to this size are drawn on one kept buffer before they become textures.
    static constexpr size_t kRasterPixels = 1024 * 1024;
    struct Entry {
        TextureInfo info;
        uint64_t lastUsed = 0;
        size_t bytes = 0;  // the texture's pixels
    };
    void Remember(const std::string& key, TextureInfo info);
    void TrimCache();
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        SDL_Rect ink{0, 0, 0, 0};  // bounds of the pixels that are not fully transparent (w 0: none)
        bool lockable = false;     // a streaming texture of a software target: its pixels are at hand
    };
    static constexpr int kNoScroll = INT32_MIN;
    // One recorded drawing step; meshes index into the frame's vertex and index arrays.
    struct Cmd {
        enum Kind : int { Mesh, Push, Pop } kind = Mesh;
        int tex = 0;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect clip;
        int scrollY = kNoScroll;  // a push: where a scroll view's content lies in it (ScrollContentAt)
        bool operator==(const Cmd&) const = default;
    };
    // A mesh that draws something, as the frame's damage is found from: where it can draw (its bounds, cut
    // by its clip) and a digest of what it draws, and one that leaves its vertical position out.
    struct Item {
        int cmd = 0;
        SDL_Rect clip{0, 0, 0, 0}, bounds{0, 0, 0, 0};
        uint64_t hash = 0, unplacedHash = 0;
    };
    // The meshes between a clip's push and its pop.
    struct Group {
        int push = 0, firstItem = 0, endItem = 0;
        SDL_Rect clip{0, 0, 0, 0};
        int scrollY = kNoScroll;
    };
    struct Frame {
        Color clear;
        std::vector<Cmd> cmds;
        std::vector<Vertex> verts;
        std::vector<int> indices;
        // Found at EndFrame on a software target.
        std::vector<Item> items;
        std::vector<int> itemOfCmd;  // -1: a clip, or a mesh that draws nothing
        std::vector<Group> groups;
        int veil = -1;                // the last full-screen translucent fill (an item index), -1: none
        std::vector<int> openAtVeil;  // the pushes still open there
        bool SameAs(const Frame& o) const;
        void Clear() {
            cmds.clear();
            verts.clear();
            indices.clear();
            items.clear();
            itemOfCmd.clear();
            groups.clear();
            veil = -1;
            openAtVeil.clear();
        }
    };
    void Analyse(Frame& f) const;
    bool ItemsEqual(const Frame& a, int ia, const Frame& b, int ib) const;
    bool ItemsMoved(const Frame& a, int ia, const Frame& b, int ib, int dy) const;
    void FindDamage();
    void DrawDamage();
    // What an area holds before the replay: the clear colour, the snapshot, or what the target holds.
    enum class Start { Clear, Snapshot, AsIs };
    // Draws the frame again inside area only, from command fromCmd on (open: the pushes still open there);
    // snapshotAt: the command before which the target is kept as the snapshot (-1: none).
    void ReplayPart(const Frame& f, const SDL_Rect& area, Start start, int fromCmd,
                    const std::vector<int>& open, int snapshotAt);
    void MovePixels(const SDL_Rect& clip, int dy);
    TextureInfo Upload(const uint32_t* premultipliedArgb, int w, int h, int stride);
    // Premultiplied pixels as straight ones (out may be src); the bounds of the inked ones (w 0: none).
    static SDL_Rect ToStraight(const uint32_t* src, int stride, uint32_t* out, int outPitch, int w, int h);
    TextureInfo Register(SDL_Texture* t, int w, int h, const SDL_Rect& ink, bool lockable);
    // What a picture or a text is drawn on before it becomes a texture: a cleared cairo image surface
    // (cairo_surface_t*) of w x h, on the pixels of a locked streaming texture of a software target, else on
    // _raster when it is small enough. FinishCanvas makes the texture (none when not drawn) and destroys the
    // surface; one canvas at a time.
    struct Canvas {
        void* surface = nullptr;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    Canvas BeginCanvas(int w, int h);
    TextureInfo FinishCanvas(Canvas& c, bool drawn);
    std::vector<uint32_t> _raster;
    std::vector<uint32_t> _scratch;  // conversion buffer of uploads to textures not at hand, reused
    void Replay(const Frame& f);
    void Run(const Frame& f, const Cmd& c);  // one recorded step on the target
    void Draw(const Vertex* v, int n, const int* idx, int m, int tex);
    bool TargetRect(const SDL_FRect& dst, SDL_Rect& out) const;
    bool DirectTarget() const;  // a software surface whose pixels can be written here
    void FillOpaque(const SDL_FRect& dst, Color32 c);
    bool FillBlended(const SDL_FRect& dst, Color32 c);
    // The texture's part src copied unscaled to whole pixels (x, y), tinted or not; false: left to SDL.
    bool CopyAtSize(const Tex& t, const SDL_Rect& src, int x, int y, Color32 c);
    bool DrawRects(const Vertex* v, int n, const int* idx, int m, const Tex& t);
    bool CopyScaled(const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, Color32 c);
    bool DrawTurnedQuads(const Vertex* v, int n, const int* idx, int m, const Tex& t);
    // While a layer is drawn (onto its own surface), a step only SDL could draw marks the layer missed and
    // is skipped: true then.
    bool LeftToSdlInLayer();
    bool _inLayer = false, _layerMissed = false;
    // A layer being made: its surface, its content as recorded and how far it is replayed.
    struct LayerJob {
        std::string key;
        SDL_Surface* surface = nullptr;
        Frame content;
        size_t next = 0;
        std::vector<SDL_Rect> clips;
        bool missed = false;
        ~LayerJob();
    };
    std::unique_ptr<LayerJob> _layerJob;
    bool StartLayer(const std::string& key, int w, int h, const std::function<void(Renderer&)>& draw);
    // Replays the layer's steps until budgetMs is spent (below 0: all); true once the layer is made.
    bool RunLayer(double budgetMs);
    void Clip(Rect r);
    void Unclip();
    void ApplyClip();
    void SyncClip();  // gives SDL the current clip before it draws

    SDL_Renderer* _r;
    SDL_Surface* _target;
    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<int, Tex> _textures;
    std::vector<SDL_Rect> _clips;
    size_t _clipBase = 0;  // clips under these belong to the area being redrawn, not to the frame
    bool _clipEmpty = false;
    bool _sdlClipStale = true;  // SDL's clip is not the current one
    int _nextId = 1;
    size_t _cachedBytes = 0;
    uint64_t _frame = 0;
    Frame _cur, _prev;             // this frame as recorded, and the one on the target now
    std::vector<int> _openPushes;  // the pushes of the frame being recorded not popped yet
    bool _prevValid = false;
    int _prevW = 0, _prevH = 0;     // the target's size when the frame it holds was drawn
    std::vector<SDL_Rect> _damage;  // what the last frame changed
    std::vector<SDL_Rect> _redraw;  // what this frame draws again, disjoint
    struct Move {
        SDL_Rect clip;
        int dy;
    };
    std::vector<Move> _moves;  // scrolled lists whose pixels move first
    // The target as it was just before the frame's item _snapItem, drawn from items equal to this frame's.
    std::vector<uint32_t> _snapshot;
    bool _snapValid = false;
    bool _appended = false;  // this frame only adds meshes after those of the frame on the target
    int _snapItem = 0;
    int _prefix = 0;  // items this frame shares with the last from its start
    bool _lastUnchanged = false;
    std::vector<SDL_Vertex> _geom;
    // The rows of a turned picture: pixels [x0, x1) of row y, the texel position at x0's centre.
    struct Span {
        int y, x0, x1;
        double u, v;
    };
    std::vector<Span> _spans;
    void* _pangoContext = nullptr;  // PangoContext*, kept out of this header's includes
    struct ParsedPicture {
        void* handle = nullptr;  // RsvgHandle*; null: unreadable
        uint64_t used = 0;
    };
    std::unordered_map<std::string, ParsedPicture> _pictures;  // parsed SVG documents by path
    uint64_t _pictureUses = 0;
    void ForgetOldPictures(const std::string& keep);
};

}  // namespace engine
