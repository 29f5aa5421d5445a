// SDL drawing, texture caches, cairo/pango text and librsvg pictures.
#include "engine/backend/sdl/SdlRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/platform/Log.h"

namespace engine {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _r(renderer) {
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    PangoFontMap* fm = pango_cairo_font_map_get_default();
    PangoContext* pc = pango_font_map_create_context(fm);
    pango_cairo_context_set_resolution(pc, 72.0);  // one point is one pixel
    _pangoContext = pc;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : _textures) SDL_DestroyTexture(t);
    if (_pangoContext) g_object_unref(static_cast<PangoContext*>(_pangoContext));
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_r, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_r, &w, &h);
    return h;
}

void SdlRenderer::BeginFrame(Color c) {
    ++_frame;
    _clips.clear();
    _clipEmpty = false;
    SDL_RenderSetClipRect(_r, nullptr);
    SDL_SetRenderDrawColor(_r, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                           static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255));
    SDL_RenderClear(_r);
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(_r);
    if (_frame % 60 != 0) return;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (_frame - it->second.lastUsed > static_cast<uint64_t>(evictAfterFrames)) {
            if (auto t = _textures.find(it->second.info.id); t != _textures.end()) {
                SDL_DestroyTexture(t->second);
                _textures.erase(t);
            }
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

TextureInfo SdlRenderer::Upload(const uint32_t* src, int w, int h, int stride) {
    // Cairo keeps premultiplied alpha; SDL blends straight alpha.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) {
                px[y * w + x] = 0;
                continue;
            }
            uint32_t r = ((p >> 16) & 0xFF) * 255 / a, g = ((p >> 8) & 0xFF) * 255 / a, b = (p & 0xFF) * 255 / a;
            px[y * w + x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    SDL_Texture* t = SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int id = _nextId++;
    _textures[id] = t;
    return {id, w, h};
}

TextureInfo SdlRenderer::SpriteTexture(const std::string& path, int w, int h) {
    std::string key = "s|" + path + "|" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.info;
    }
    TextureInfo info;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!handle) {
        Log::Error("cannot read picture " + path + ": " + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
    } else {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surf);
        RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
        if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
            Log::Error("cannot draw picture " + path + ": " + (err ? err->message : "unknown error"));
            if (err) g_error_free(err);
        } else {
            cairo_surface_flush(surf);
            info = Upload(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surf)), w, h,
                          cairo_image_surface_get_stride(surf));
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
        g_object_unref(handle);
    }
    _cache[key] = {info, _frame};  // a broken picture is remembered too, so it is reported once
    return info;
}

TextureInfo SdlRenderer::TextTexture(const TextRequest& rq) {
    std::string key = "t|" + rq.font + "|" + std::to_string(std::lround(rq.pixelSize * 16)) + "|" +
                      std::to_string(rq.wrapWidth) + "|" + std::to_string(static_cast<int>(rq.align)) + "|" +
                      rq.markup;
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.info;
    }
    auto* pc = static_cast<PangoContext*>(_pangoContext);
    PangoLayout* layout = pango_layout_new(pc);
    PangoFontDescription* fd = pango_font_description_from_string(rq.font.c_str());
    pango_font_description_set_absolute_size(fd, std::max(1.0, static_cast<double>(rq.pixelSize)) * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    GError* err = nullptr;
    if (pango_parse_markup(rq.markup.c_str(), -1, 0, nullptr, nullptr, nullptr, &err)) {
        pango_layout_set_markup(layout, rq.markup.c_str(), -1);
    } else {
        Log::Error(std::string("text markup is broken (") + (err ? err->message : "?") + "): " + rq.markup);
        if (err) g_error_free(err);
        pango_layout_set_text(layout, rq.markup.c_str(), -1);
    }
    if (rq.wrapWidth > 0) {
        pango_layout_set_width(layout, rq.wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, rq.align == TextAlign::Left     ? PANGO_ALIGN_LEFT
                                       : rq.align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                       : PANGO_ALIGN_RIGHT);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Without wrapping the texture is as wide as the text; with it, as wide as the wrap so alignment holds.
    int w = rq.wrapWidth > 0 ? rq.wrapWidth : std::max(1, logical.width);
    int h = std::max(1, logical.height);
    int ox = rq.wrapWidth > 0 ? 0 : -logical.x;
    TextureInfo info;
    if (w <= 8192 && h <= 8192) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surf);
        cairo_move_to(cr, ox, -logical.y);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surf);
        info = Upload(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surf)), w, h,
                      cairo_image_surface_get_stride(surf));
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
    } else {
        Log::Error("text too large to draw: " + std::to_string(w) + "x" + std::to_string(h));
    }
    g_object_unref(layout);
    _cache[key] = {info, _frame};
    return info;
}

void SdlRenderer::DrawMesh(const Vertex* v, int n, const int* idx, int m, int tex) {
    if (_clipEmpty || n <= 0 || m <= 0) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        auto it = _textures.find(tex);
        if (it == _textures.end()) return;
        t = it->second;
    }
    // Fast path: an upright quad of one colour with the whole texture (what nearly every image is).
    if (n == 4 && m == 6 && idx[0] == 0 && idx[1] == 1 && idx[2] == 2 && idx[3] == 0 && idx[4] == 2 && idx[5] == 3 &&
        v[0].pos.x == v[1].pos.x && v[1].pos.y == v[2].pos.y && v[2].pos.x == v[3].pos.x &&
        v[3].pos.y == v[0].pos.y && v[1].pos.x < v[2].pos.x && v[1].pos.y < v[0].pos.y &&
        v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color &&
        v[1].uv == Vec2{0, 0} && v[3].uv == Vec2{1, 1}) {
        Color32 c = v[0].color;
        if (c.a == 0) return;
        SDL_FRect dst{v[1].pos.x, v[1].pos.y, v[2].pos.x - v[1].pos.x, v[0].pos.y - v[1].pos.y};
        if (!t) {
            // Opaque fills need no blending, which the software renderer does per pixel.
            SDL_SetRenderDrawBlendMode(_r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_r, &dst);
        } else {
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            SDL_RenderCopyF(_r, t, nullptr, &dst);
        }
        return;
    }
    _geom.resize(n);
    for (int i = 0; i < n; ++i)
        _geom[i] = {{v[i].pos.x, v[i].pos.y}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                    {v[i].uv.x, v[i].uv.y}};
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(_r, t, _geom.data(), n, idx, m);
}

void SdlRenderer::PushClip(Rect r) {
    SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  static_cast<int>(std::ceil(r.x + r.w)) - static_cast<int>(std::floor(r.x)),
                  static_cast<int>(std::ceil(r.y + r.h)) - static_cast<int>(std::floor(r.y))};
    if (!_clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rect, &_clips.back(), &out)) out = {0, 0, 0, 0};
        rect = out;
    }
    _clips.push_back(rect);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    // SDL treats an empty clip rect as "no clipping", so an empty clip is kept here instead.
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    if (_clips.empty() || _clipEmpty) SDL_RenderSetClipRect(_r, nullptr);
    else SDL_RenderSetClipRect(_r, &_clips.back());
}

}  // namespace engine

// Fontconfig keeps its font cache for the life of the process (pango's default font map holds it); the leak
// checker of sanitized builds would report it at exit, so it is named here as expected.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
