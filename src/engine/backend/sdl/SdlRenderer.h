// Renderer on an SDL_Renderer (window or software surface): quads through SDL's fast copy and fill paths,
// other meshes through SDL_RenderGeometry, pango + cairo text and librsvg sprites cached as textures.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // does not take ownership
    ~SdlRenderer() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    TextureInfo SpriteTexture(const std::string& path, int w, int h) override;
    TextureInfo TextTexture(const TextRequest& request) override;
    void DrawMesh(const Vertex* v, int vertexCount, const int* indices, int indexCount, int tex) override;
    void PushClip(Rect screenRect) override;
    void PopClip() override;
    int CachedTextureCount() const override { return static_cast<int>(_cache.size()); }

    // Frames a texture may stay unused before it is dropped.
    int evictAfterFrames = 300;

private:
    struct Entry {
        TextureInfo info;
        uint64_t lastUsed = 0;
    };
    TextureInfo Upload(const uint32_t* premultipliedArgb, int w, int h, int stride);
    void ApplyClip();

    SDL_Renderer* _r;
    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<int, SDL_Texture*> _textures;
    std::vector<SDL_Rect> _clips;
    bool _clipEmpty = false;
    int _nextId = 1;
    uint64_t _frame = 0;
    std::vector<SDL_Vertex> _geom;
    void* _pangoContext = nullptr;  // PangoContext*, kept out of this header's includes
};

}  // namespace engine
