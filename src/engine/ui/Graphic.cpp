// Meshes, the Graphic draw path, Image sprites, Text layout requests and the rich-text conversion.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Assets.h"
#include "engine/render/TextMeasure.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/Text.h"

namespace engine {

Color32 ToColor32(Color c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void Mesh::AddQuad(const Rect& r, Color32 c) {
    int base = static_cast<int>(verts.size());
    verts.push_back({{r.x, r.y}, c, {0, 1}});
    verts.push_back({{r.x, r.y + r.h}, c, {0, 0}});
    verts.push_back({{r.x + r.w, r.y + r.h}, c, {1, 0}});
    verts.push_back({{r.x + r.w, r.y}, c, {1, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Vec2 DrawContext::ToPixels(const Matrix& nodeToScreen, Vec2 p) const {
    const Vec2 q = nodeToScreen.Apply(p);
    if (!pixelSnapped) return q;
    return {snapOffset.x + SnapFraction(q.x), snapOffset.y + SnapFraction(q.y)};
}

// ---------------------------------------------------------------- Graphic

void Graphic::PopulateMesh(Mesh& mesh, const Rect& rect) {
    mesh.AddQuad(rect, ToColor32(_color));
}

int Graphic::Texture(const DrawContext&, const Rect&) {
    return 0;
}

Color32 Graphic::FinalColor(Color base, float alpha) const {
    return ToColor32(Color(base.r * _tint.r, base.g * _tint.g, base.b * _tint.b, base.a * _tint.a * alpha));
}

void Graphic::Draw(DrawContext& ctx) {
    Rect r = node()->LocalRect();
    _mesh.Clear();
    PopulateMesh(_mesh, r);
    for (auto& c : node()->components())
        if (auto* mod = dynamic_cast<IMeshModifier*>(c.get()); mod && c->IsActiveAndEnabled())
            mod->ModifyMesh(_mesh);
    if (_mesh.indices.empty()) return;
    DrawMeshNow(ctx, _mesh, Texture(ctx, r));
}

void Graphic::DrawMeshNow(DrawContext& ctx, Mesh& mesh, int tex) {
    if (ctx.prepareOnly) return;
    thread_local std::vector<Vertex> out;
    out.resize(mesh.verts.size());
    const Matrix m = ctx.pixelSnapped ? ctx.snapLocal : ctx.toScreen * node()->WorldMatrix();
    float ta = _tint.a * ctx.alpha;
    bool plain = _tint.r == 1 && _tint.g == 1 && _tint.b == 1 && ta == 1;
    for (size_t i = 0; i < mesh.verts.size(); ++i) {
        const Mesh::V& v = mesh.verts[i];
        Color32 c = v.color;
        if (!plain) {
            c.r = static_cast<uint8_t>(c.r * _tint.r);
            c.g = static_cast<uint8_t>(c.g * _tint.g);
            c.b = static_cast<uint8_t>(c.b * _tint.b);
            c.a = static_cast<uint8_t>(c.a * ta);
        }
        out[i] = {ctx.ToPixels(m, v.pos), c, v.uv};
    }
    ctx.renderer->DrawMesh(out.data(), static_cast<int>(out.size()), mesh.indices.data(),
                           static_cast<int>(mesh.indices.size()), tex);
}

// ---------------------------------------------------------------- Image

namespace {
// A picture is rasterised at most this large on a side: more than any window shows, and a rect made huge
// by a broken template neither overflows the conversion nor asks for gigabytes.
constexpr double kMaxTexturePixels = 4096;
int TexturePixels(float size) {
    double d = std::fabs(static_cast<double>(size));
    if (!(d <= kMaxTexturePixels)) d = kMaxTexturePixels;  // NaN too
    return std::max(1, static_cast<int>(std::lround(d)));
}
}  // namespace

int Image::Texture(const DrawContext& ctx, const Rect& rect) {
    if (_picture)
        return ctx.renderer
            ->PictureTexture(*_picture, TexturePixels(rect.w * ctx.scale), TexturePixels(rect.h * ctx.scale))
            .id;
    if (_sprite.empty()) return 0;
    if (_path.empty()) {
        _path = Assets::ResolveSprite(_sprite);
        if (_path.empty()) _path = "\x01";  // looked up and missing: do not search every frame
    }
    if (_path == "\x01") return 0;
    // A sliced picture is drawn at its own size; the mesh stretches its middle.
    Vec2 size = _slice > 0 && _native.x > 0 && _native.y > 0 ? _native : Vec2{rect.w, rect.h};
    return SpriteTextureAt(*ctx.renderer, _path, size, ctx.scale);
}

int Image::SpriteTextureAt(Renderer& renderer, const std::string& path, Vec2 size, float scale) {
    int w = TexturePixels(size.x * scale), h = TexturePixels(size.y * scale);
    return renderer.SpriteTexture(path, w, h).id;
}

void Image::SetNativeSize() {
    if (_sprite.empty()) return;
    Vec2 size = Assets::SpriteSize(_sprite);
    if (size.x > 0 && size.y > 0) node()->rect().SetSizeDelta(size);
}

void Image::PopulateMesh(Mesh& mesh, const Rect& rect) {
    if (_slice <= 0 || _sprite.empty()) {
        mesh.AddQuad(rect, ToColor32(color()));
        return;
    }
    if (_native.x <= 0 || _native.y <= 0) _native = Assets::SpriteSize(_sprite);
    if (_native.x <= 0 || _native.y <= 0) {
        mesh.AddQuad(rect, ToColor32(color()));
        return;
    }
    // Nine quads: the border keeps its size in units (shrunk evenly when the rect is smaller than two
    // borders), the middle row and column stretch. v runs from the picture's top.
    float bx = std::min({_slice, _native.x * 0.5f, std::fabs(rect.w) * 0.5f});
    float by = std::min({_slice, _native.y * 0.5f, std::fabs(rect.h) * 0.5f});
    const float xs[4] = {rect.x, rect.x + bx, rect.x + rect.w - bx, rect.x + rect.w};
    const float ys[4] = {rect.y + rect.h, rect.y + rect.h - by, rect.y + by, rect.y};  // top to bottom
    const float us[4] = {0, bx / _native.x, 1 - bx / _native.x, 1};
    const float vs[4] = {0, by / _native.y, 1 - by / _native.y, 1};
    Color32 c = ToColor32(color());
    int base = static_cast<int>(mesh.verts.size());
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) mesh.verts.push_back({{xs[i], ys[j]}, c, {us[i], vs[j]}});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int a = base + j * 4 + i;
            mesh.indices.insert(mesh.indices.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
        }
}

// ---------------------------------------------------------------- Text

std::string Text::SpanHead() const {
    Color32 c = ToColor32(color());
    char head[48];
    std::snprintf(head, sizeof head, "<span foreground=\"#%02X%02X%02X\">", c.r, c.g, c.b);
    return head;
}

std::string Text::BuildMarkup(float scale) const {
    return SpanHead() + RichTextToPango(KeepCjkLinesWhole(_text), scale, _richText) + "</span>";
}

TextRequest Text::MakeRequest(float fontSize, float scale, float wrapWidth) const {
    TextRequest req;
    req.markup = BuildMarkup(_fontSize > 0 ? scale * fontSize / _fontSize : scale);
    req.font = _font.empty() ? Assets::DefaultFont() : _font;
    req.pixelSize = fontSize * scale;
    req.wrapWidth =
        wrapWidth >= 0 ? std::max(1, static_cast<int>(std::min(wrapWidth * scale, 65536.0f))) : -1;
    int col = static_cast<int>(_alignment) % 3;
    req.align = col == 0 ? TextAlign::Left : (col == 1 ? TextAlign::Center : TextAlign::Right);
    return req;
}

Vec2 Text::PreferredSize(float fontSize, float wrapWidth, float scale) const {
    if (scale <= 0) scale = 1;
    TextSize size = TextMeasure::Measure(MakeRequest(fontSize, scale, wrapWidth > 0 ? wrapWidth : -1));
    return {size.width / scale, size.height / scale};
}

bool Text::FitsAt(float fontSize, Vec2 rectSize, float scale) const {
    if (scale <= 0) scale = 1;
    const float w = std::fabs(rectSize.x), h = std::fabs(rectSize.y);
    TextSize size = TextMeasure::Measure(MakeRequest(fontSize, scale, _wrap ? w : -1));
    return _wrap ? size.height <= h * scale + 1 : size.width <= w * scale + 1;
}

float Text::DrawnFontSize(float scale) {
    if (!_bestFit || _text.empty() || _minSize >= _fontSize) return _fontSize;
    Rect r = node()->LocalRect();
    Vec2 size{r.w, r.h};
    if (_fitValid && size == _fitRect && scale == _fitScale) return _fitted;
    _fitValid = true;
    _fitRect = size;
    _fitScale = scale;
    if (FitsAt(_fontSize, size, scale)) return _fitted = _fontSize;
    // The largest whole size that fits (fitting grows no worse as the font shrinks). Every size tried loads
    // the font at that size, which costs far more than laying the text out, so each try goes where the
    // last measure says the text will just fit: a line is about proportionally too wide, wrapped text about
    // quadratically too tall (shrinking narrows the lines and makes fewer of them). After two such guesses
    // the bracket is halved, so an odd font cannot make it wander.
    int lo = static_cast<int>(std::ceil(_minSize)), hi = static_cast<int>(std::ceil(_fontSize)) - 1;
    if (lo > hi) return _fitted = _minSize;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    auto guessFrom = [&](float at) {
        const TextSize m = TextMeasure::Measure(MakeRequest(at, scale, _wrap ? w : -1));
        const float ratio =
            _wrap ? (m.height > 0 ? std::sqrt((h * scale + 1) / static_cast<float>(m.height)) : 1.0f)
                  : (m.width > 0 ? (w * scale + 1) / static_cast<float>(m.width) : 1.0f);
        return static_cast<int>(std::floor(at * ratio));
    };
    // `good` fits (or is one below the range), `bad` does not (or is one above it).
    int good = lo - 1, bad = hi + 1;
    int next = guessFrom(_fontSize);
    for (int tries = 0; bad - good > 1; ++tries) {
        const int at = tries < 3 ? std::clamp(next, good + 1, bad - 1) : good + (bad - good) / 2;
        if (FitsAt(static_cast<float>(at), size, scale))
            good = at;
        else
            bad = at;
        if (bad - good > 1 && tries < 2) next = guessFrom(static_cast<float>(at));
    }
    return _fitted = good >= lo ? static_cast<float>(good) : _minSize;
}

bool Text::DrawGlyphRuns(DrawContext& ctx, const TextRequest& whole, const Rect& r) {
    // A clock shows a new text every second, and a texture of its own would be laid out, drawn and uploaded
    // each time. Digits and colons stand each in its own advance, unkerned, at whole pixels, so the line
    // is its characters side by side: one texture each, made once, drawn next to each other.
    if (!glyphRuns || _text.size() > kMaxGlyphRun || !ctx.renderer) return false;
    for (char ch : _text)
        if ((ch < '0' || ch > '9') && ch != ':') return false;
    const int col = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // Wrapped text is aligned by the layout within its wrap width: only a left-aligned line is placed here.
    if (whole.wrapWidth > 0 && col != 0) return false;
    TextureInfo glyphs[kMaxGlyphRun];
    TextRequest one = whole;
    one.wrapWidth = -1;
    one.align = TextAlign::Left;
    // A digit or a colon is its own markup (nothing to escape, no tag, no CJK to hold together).
    one.markup = SpanHead();
    const size_t at = one.markup.size();
    one.markup += "0</span>";
    int width = 0;
    for (size_t i = 0; i < _text.size(); ++i) {
        one.markup[at] = _text[i];
        glyphs[i] = ctx.renderer->TextTexture(one);
        if (glyphs[i].id == 0 || glyphs[i].height != glyphs[0].height) return false;
        width += glyphs[i].width;
    }
    if (whole.wrapWidth > 0 && width > whole.wrapWidth) return false;  // the layout would break the line
    // Placed as the whole line's texture would be (a wrapped one is as wide as its wrap width).
    const float tw = (whole.wrapWidth > 0 ? whole.wrapWidth : width) / ctx.scale;
    const float th = glyphs[0].height / ctx.scale;
    float x = col == 0 ? r.x : (col == 1 ? r.x + (r.w - tw) * 0.5f : r.x + r.w - tw);
    float y = row == 0 ? r.y + r.h - th : (row == 1 ? r.y + (r.h - th) * 0.5f : r.y);
    x = std::round(x * ctx.scale);
    y = std::round(y * ctx.scale) / ctx.scale;
    const Color32 tint{255, 255, 255, ToColor32(color()).a};
    for (size_t i = 0; i < _text.size(); ++i) {
        _mesh.Clear();
        _mesh.AddQuad({x / ctx.scale, y, glyphs[i].width / ctx.scale, th}, tint);
        DrawMeshNow(ctx, _mesh, glyphs[i].id);
        x += static_cast<float>(glyphs[i].width);
    }
    return true;
}

void Text::Draw(DrawContext& ctx) {
    if (_text.empty()) return;
    Rect r = node()->LocalRect();
    TextRequest req = MakeRequest(DrawnFontSize(ctx.scale), ctx.scale, _wrap ? r.w : -1);
    if (DrawGlyphRuns(ctx, req, r)) return;
    int col = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    TextureInfo tex = ctx.renderer->TextTexture(req);
    if (tex.id == 0) return;
    float tw = tex.width / ctx.scale, th = tex.height / ctx.scale;
    float x = col == 0 ? r.x : (col == 1 ? r.x + (r.w - tw) * 0.5f : r.x + r.w - tw);
    float y = row == 0 ? r.y + r.h - th : (row == 1 ? r.y + (r.h - th) * 0.5f : r.y);
    // Whole pixels keep glyphs sharp.
    x = std::round(x * ctx.scale) / ctx.scale;
    y = std::round(y * ctx.scale) / ctx.scale;
    _mesh.Clear();
    _mesh.AddQuad({x, y, tw, th}, Color32{255, 255, 255, ToColor32(color()).a});
    DrawMeshNow(ctx, _mesh, tex.id);
}

// ---------------------------------------------------------------- rich text

namespace {
void Escape(std::string& out, char ch) {
    switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += ch;
    }
}

bool ParseColor(std::string_view v, std::string& span) {
    static const struct {
        const char* n;
        const char* hex;
    } kNamed[] = {{"red", "FF0000"},    {"green", "008000"}, {"blue", "0000FF"},
                  {"white", "FFFFFF"},  {"black", "000000"}, {"yellow", "FFFF00"},
                  {"orange", "FFA500"}, {"grey", "808080"},  {"gray", "808080"}};
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    std::string hex;
    if (!v.empty() && v[0] == '#') {
        hex = std::string(v.substr(1));
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    } else {
        for (auto& n : kNamed)
            if (v == n.n) hex = n.hex;
        if (hex.empty()) return false;
    }
    span = "<span foreground=\"#" + hex.substr(0, 6) + "\"";
    if (hex.size() == 8) {
        int a = std::stoi(hex.substr(6, 2), nullptr, 16);
        span += " alpha=\"" + std::to_string(std::max(1, a * 100 / 255)) + "%\"";
    }
    span += ">";
    return true;
}
}  // namespace

std::string RichTextToPango(const std::string& text, float scale, bool rich) {
    std::string out;
    out.reserve(text.size() + 16);
    // Open tags by kind ("color", "size", "b", "i"); pango needs them properly nested.
    std::vector<std::pair<std::string, std::string>> open;  // kind, opening markup
    auto closeOf = [](const std::string& kind) {
        return kind == "b" ? "</b>" : kind == "i" ? "</i>" : "</span>";
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch != '<' || !rich) {
            Escape(out, ch);
            continue;
        }
        size_t end = text.find('>', i);
        if (end == std::string::npos) {
            Escape(out, ch);
            continue;
        }
        std::string_view tag(text.data() + i + 1, end - i - 1);
        bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        size_t eq = tag.find('=');
        std::string kind(tag.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        std::string markup;
        bool known = false;
        if (closing) {
            known = kind == "color" || kind == "size" || kind == "b" || kind == "i";
        } else if (kind == "b" && eq == std::string_view::npos) {
            markup = "<b>";
            known = true;
        } else if (kind == "i" && eq == std::string_view::npos) {
            markup = "<i>";
            known = true;
        } else if (kind == "color") {
            known = ParseColor(value, markup);
        } else if (kind == "size") {
            char* stop = nullptr;
            std::string v(value);
            double n = std::strtod(v.c_str(), &stop);
            if (!v.empty() && stop && *stop == '\0' && n > 0) {
                markup = "<span size=\"" + std::to_string(static_cast<long>(std::lround(n * scale * 1024))) +
                         "\">";
                known = true;
            }
        }
        if (!known) {
            Escape(out, ch);
            continue;
        }
        if (!closing) {
            open.emplace_back(kind, markup);
            out += markup;
        } else {
            // Close down to the matching tag, then reopen what was inside it; a stray close is dropped.
            int match = -1;
            for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k)
                if (open[k].first == kind) {
                    match = k;
                    break;
                }
            if (match >= 0) {
                for (int k = static_cast<int>(open.size()) - 1; k >= match; --k)
                    out += closeOf(open[k].first);
                std::vector<std::pair<std::string, std::string>> reopen(open.begin() + match + 1, open.end());
                open.resize(match);
                for (auto& r : reopen) {
                    out += r.second;
                    open.push_back(r);
                }
            }
        }
        i = end;
    }
    for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k) out += closeOf(open[k].first);
    return out;
}

}  // namespace engine
