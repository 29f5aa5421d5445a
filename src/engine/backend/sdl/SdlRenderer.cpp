// SDL drawing, texture caches, cairo/pango text and librsvg pictures.
#include "engine/backend/sdl/SdlRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/backend/sdl/TextLayout.h"
#include "engine/platform/Log.h"
#include "engine/render/Picture.h"

namespace engine {

static_assert(sizeof(Vertex) == 20, "frames are compared byte for byte; Vertex must have no padding");

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget)
    : _r(renderer), _target(softwareTarget) {
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    _pangoContext = NewTextContext();
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : _textures) SDL_DestroyTexture(t.texture);
    for (auto& [path, picture] : _pictures)
        if (picture.handle) g_object_unref(picture.handle);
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
    _cur.Clear();
    _cur.clear = c;
    _openPushes.clear();
}

bool SdlRenderer::Frame::SameAs(const Frame& o) const {
    return clear == o.clear && cmds == o.cmds && verts.size() == o.verts.size() && indices == o.indices &&
           (verts.empty() || std::memcmp(verts.data(), o.verts.data(), verts.size() * sizeof(Vertex)) == 0);
}

namespace {
// Far outside any window, and well inside what SDL's integer pixel arithmetic holds: a node placed at
// 1e30 by a broken template must not reach SDL as such.
constexpr float kMaxCoord = 32768.0f;
bool InDrawRange(float f) {
    return f >= -kMaxCoord && f <= kMaxCoord;  // false for NaN too
}
float ClampCoord(float f) {
    return std::isnan(f) ? 0.0f : std::clamp(f, -kMaxCoord, kMaxCoord);
}
// An upright quad of one colour over the whole texture, as nearly every image is: indices 0 1 2 0 2 3 from
// the lower left corner, clockwise on screen.
bool PlainQuad(const Vertex* v, int n, const int* idx, int m) {
    return n == 4 && m == 6 && idx[0] == 0 && idx[1] == 1 && idx[2] == 2 && idx[3] == 0 && idx[4] == 2 &&
           idx[5] == 3 && v[0].pos.x == v[1].pos.x && v[1].pos.y == v[2].pos.y && v[2].pos.x == v[3].pos.x &&
           v[3].pos.y == v[0].pos.y && v[1].pos.x < v[2].pos.x && v[1].pos.y < v[0].pos.y &&
           v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color &&
           v[1].uv == Vec2{0, 0} && v[3].uv == Vec2{1, 1};
}
// A mesh of quads, six indices each (a, b, c, a, c, d), every vertex in range and of one colour: that
// colour, or false.
bool QuadsOfOneColour(const Vertex* v, int n, const int* idx, int m, Color32& colour) {
    if (m % 6 != 0) return false;
    const Color32 c = v[idx[0] < n && idx[0] >= 0 ? idx[0] : 0].color;
    for (int q = 0; q < m; q += 6) {
        const int* k = idx + q;
        for (int i = 0; i < 6; ++i)
            if (k[i] < 0 || k[i] >= n || !(v[k[i]].color == c)) return false;
        if (k[3] != k[0] || k[4] != k[2]) return false;
    }
    colour = c;
    return true;
}
// A clip rect as the whole pixels it touches.
SDL_Rect PixelClip(Rect r) {
    const float x0 = ClampCoord(r.x), y0 = ClampCoord(r.y);
    const float x1 = ClampCoord(r.x + r.w), y1 = ClampCoord(r.y + r.h);
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
            static_cast<int>(std::ceil(x1)) - static_cast<int>(std::floor(x0)),
            static_cast<int>(std::ceil(y1)) - static_cast<int>(std::floor(y0))};
}
}  // namespace

void SdlRenderer::EndFrame() {
    // A software surface keeps its pixels between frames, so a frame equal to the one it holds is left as is;
    // so does a window that still shows its last presented frame, which is then not presented again.
    // Window back buffers do not keep theirs: a changed frame is drawn in full.
    _lastUnchanged = fastPaths && (_target || keepsPresentedFrame) && _prevValid && _cur.SameAs(_prev);
    if (_lastUnchanged) {
        ++framesSkipped;
        _damage.clear();
    } else {
        if (fastPaths && DirectTarget()) {
            // A surface whose pixels are at hand is drawn again only where this frame differs from its own.
            Analyse(_cur);
            const SDL_Rect full{0, 0, _target->w, _target->h};
            if (!_prevValid || _prevW != _target->w || _prevH != _target->h || !(_cur.clear == _prev.clear)) {
                _redraw.assign(1, full);
                _moves.clear();
                _snapValid = _appended = false;
                _prefix = 0;
            } else {
                FindDamage();
            }
            DrawDamage();
            _prevW = _target->w;
            _prevH = _target->h;
        } else {
            Replay(_cur);
            _damage.assign(1, SDL_Rect{0, 0, OutputWidth(), OutputHeight()});
        }
        ++framesDrawn;
        std::swap(_cur, _prev);
        _prevValid = true;
    }
    if (!hostPresents && (!_lastUnchanged || (_target && !keepsPresentedFrame))) SDL_RenderPresent(_r);
    if (_cachedBytes > cacheBudgetBytes) TrimCache();
}

namespace {
bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}
bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
SDL_Rect Meet(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {0, 0, 0, 0};
    return out;
}
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

// Rects joined into a few disjoint ones covering them all: overlapping ones always, touching or nearly
// touching ones where little is added, and the closest pairs while there are more than kMax.
void JoinRects(std::vector<SDL_Rect>& rects) {
    constexpr size_t kMax = 12;
    constexpr int64_t kSlack = 2048;  // pixels a join may add for nothing
    std::vector<SDL_Rect> out;
    out.reserve(kMax + 1);
    auto add = [&out](SDL_Rect r) {
        for (size_t k = 0; k < out.size();) {
            const SDL_Rect u = Join(out[k], r);
            if (SDL_HasIntersection(&out[k], &r) || Area(u) <= Area(out[k]) + Area(r) + kSlack) {
                r = u;
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
                k = 0;
            } else {
                ++k;
            }
        }
        out.push_back(r);
    };
    for (const SDL_Rect& r : rects) {
        if (Empty(r)) continue;
        add(r);
        while (out.size() > kMax) {
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < out.size(); ++i)
                for (size_t j = i + 1; j < out.size(); ++j) {
                    const int64_t waste = Area(Join(out[i], out[j])) - Area(out[i]) - Area(out[j]);
                    if (waste < best) best = waste, bi = i, bj = j;
                }
            const SDL_Rect u = Join(out[bi], out[bj]);
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(bi));
            add(u);
        }
    }
    rects.swap(out);
}

// Pairs equal items of an old and a new sequence, keeping their order: the common start and end, then in
// between each new item with the first equal old one after the last pair. Unpaired items are what changed.
template <class Eq, class OldHash, class NewHash>
void PairInOrder(int nOld, int nNew, Eq eq, OldHash oldHash, NewHash newHash, std::vector<char>& oldPaired,
                 std::vector<char>& newPaired) {
    oldPaired.assign(static_cast<size_t>(nOld), 0);
    newPaired.assign(static_cast<size_t>(nNew), 0);
    int head = 0;
    while (head < nOld && head < nNew && eq(head, head)) oldPaired[head] = newPaired[head] = 1, ++head;
    int tail = 0;
    while (tail < nOld - head && tail < nNew - head && eq(nOld - 1 - tail, nNew - 1 - tail)) {
        oldPaired[nOld - 1 - tail] = newPaired[nNew - 1 - tail] = 1;
        ++tail;
    }
    if (head + tail == nOld || head + tail == nNew) return;
    std::unordered_map<uint64_t, std::vector<int>> byHash;
    for (int i = head; i < nOld - tail; ++i) byHash[oldHash(i)].push_back(i);
    int last = head - 1;
    for (int j = head; j < nNew - tail; ++j) {
        auto it = byHash.find(newHash(j));
        if (it == byHash.end()) continue;
        const std::vector<int>& at = it->second;
        for (auto k = std::upper_bound(at.begin(), at.end(), last); k != at.end(); ++k)
            if (eq(*k, j)) {
                oldPaired[*k] = newPaired[j] = 1;
                last = *k;
                break;
            }
    }
}

#if defined(__SSE2__)
// All four pixels are clear, or all four opaque.
inline bool AllClear(__m128i s) {
    const __m128i a = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF;
}
inline bool AllOpaque(__m128i s) {
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), amask)) == 0xFFFF;
}
#endif

// n pixels of one colour, sixteen bytes a store (plain stores: what is blended on top next is read back
// from the cache).
void FillRow(uint32_t* p, int n, uint32_t px) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = px;
}

inline uint64_t MixWord(uint64_t h, uint32_t w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
}  // namespace

// Where each mesh can draw, and a digest of it, for the comparison with the frame on the target.
void SdlRenderer::Analyse(Frame& f) const {
    const SDL_Rect full{0, 0, _target->w, _target->h};
    std::vector<SDL_Rect> stack;
    std::vector<int> open, openGroup;
    f.items.clear();
    f.groups.clear();
    f.itemOfCmd.assign(f.cmds.size(), -1);
    f.veil = -1;
    for (size_t i = 0; i < f.cmds.size(); ++i) {
        const Cmd& c = f.cmds[i];
        if (c.kind == Cmd::Push) {
            const SDL_Rect r = Meet(PixelClip(c.clip), stack.empty() ? full : stack.back());
            stack.push_back(r);
            open.push_back(static_cast<int>(i));
            openGroup.push_back(static_cast<int>(f.groups.size()));
            f.groups.push_back({static_cast<int>(i), static_cast<int>(f.items.size()), 0, r, c.scrollY});
            continue;
        }
        if (c.kind == Cmd::Pop) {
            if (stack.empty()) continue;
            stack.pop_back();
            open.pop_back();
            f.groups[static_cast<size_t>(openGroup.back())].endItem = static_cast<int>(f.items.size());
            openGroup.pop_back();
            continue;
        }
        const SDL_Rect clip = stack.empty() ? full : stack.back();
        if (Empty(clip) || (c.tex && !_textures.count(c.tex))) continue;  // draws nothing
        const Vertex* v = f.verts.data() + c.firstVertex;
        float x0 = kMaxCoord, y0 = kMaxCoord, x1 = -kMaxCoord, y1 = -kMaxCoord;
        uint64_t h = MixWord(0xCBF29CE484222325ull, static_cast<uint32_t>(c.tex));
        uint64_t unplaced = h;
        bool oneColour = true;
        for (int k = 0; k < c.vertexCount; ++k) {
            const float x = ClampCoord(v[k].pos.x), y = ClampCoord(v[k].pos.y);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            uint32_t w[5];
            std::memcpy(w, &v[k], sizeof w);
            h = MixWord(MixWord(MixWord(MixWord(MixWord(h, w[0]), w[1]), w[2]), w[3]), w[4]);
            unplaced = MixWord(MixWord(MixWord(MixWord(unplaced, w[0]), w[2]), w[3]), w[4]);
            oneColour = oneColour && v[k].color == v[0].color;
        }
        const int* idx = f.indices.data() + c.firstIndex;
        for (int k = 0; k < c.indexCount; ++k) {
            h = MixWord(h, static_cast<uint32_t>(idx[k]));
            unplaced = MixWord(unplaced, static_cast<uint32_t>(idx[k]));
        }
        // Every drawing path stays within the truncated or rounded vertex bounds; a margin keeps it safe.
        const int bx = static_cast<int>(std::floor(x0)) - 2, by = static_cast<int>(std::floor(y0)) - 2;
        const SDL_Rect bounds =
            Meet({bx, by, static_cast<int>(std::ceil(x1)) + 2 - bx, static_cast<int>(std::ceil(y1)) + 2 - by},
                 clip);
        if (Empty(bounds)) continue;
        f.itemOfCmd[i] = static_cast<int>(f.items.size());
        f.items.push_back({static_cast<int>(i), clip, bounds, h, unplaced});
        const Color32 col = v[0].color;
        if (!c.tex && oneColour && col.a > 0 && col.a < 255 && Same(clip, full) && x0 <= 0 && y0 <= 0 &&
            x1 >= static_cast<float>(full.w) && y1 >= static_cast<float>(full.h)) {
            f.veil = static_cast<int>(f.items.size()) - 1;
            f.openAtVeil = open;
        }
    }
    for (int g : openGroup) f.groups[static_cast<size_t>(g)].endItem = static_cast<int>(f.items.size());
}

bool SdlRenderer::ItemsEqual(const Frame& a, int ia, const Frame& b, int ib) const {
    const Item &x = a.items[static_cast<size_t>(ia)], &y = b.items[static_cast<size_t>(ib)];
    if (x.hash != y.hash || !Same(x.clip, y.clip)) return false;
    const Cmd &c = a.cmds[static_cast<size_t>(x.cmd)], &d = b.cmds[static_cast<size_t>(y.cmd)];
    return c.tex == d.tex && c.vertexCount == d.vertexCount && c.indexCount == d.indexCount &&
           std::memcmp(a.verts.data() + c.firstVertex, b.verts.data() + d.firstVertex,
                       sizeof(Vertex) * static_cast<size_t>(c.vertexCount)) == 0 &&
           std::memcmp(a.indices.data() + c.firstIndex, b.indices.data() + d.firstIndex,
                       sizeof(int) * static_cast<size_t>(c.indexCount)) == 0;
}

// The new item is the old one moved down by dy whole pixels, drawn alike: every drawing path truncates or
// floors positions, which a whole-pixel move keeps exactly while they stay on the non-negative side, and
// the move is exact in floats, so every difference of positions is the same too.
bool SdlRenderer::ItemsMoved(const Frame& a, int ia, const Frame& b, int ib, int dy) const {
    const Item &x = a.items[static_cast<size_t>(ia)], &y = b.items[static_cast<size_t>(ib)];
    if (x.unplacedHash != y.unplacedHash || !Same(x.clip, y.clip)) return false;
    const Cmd &c = a.cmds[static_cast<size_t>(x.cmd)], &d = b.cmds[static_cast<size_t>(y.cmd)];
    if (c.tex != d.tex || c.vertexCount != d.vertexCount || c.indexCount != d.indexCount ||
        std::memcmp(a.indices.data() + c.firstIndex, b.indices.data() + d.firstIndex,
                    sizeof(int) * static_cast<size_t>(c.indexCount)) != 0)
        return false;
    const Vertex* u = a.verts.data() + c.firstVertex;
    const Vertex* v = b.verts.data() + d.firstVertex;
    for (int k = 0; k < c.vertexCount; ++k) {
        if (std::memcmp(&u[k].pos.x, &v[k].pos.x, sizeof(float)) != 0 ||
            std::memcmp(&u[k].color, &v[k].color, sizeof(Color32)) != 0 ||
            std::memcmp(&u[k].uv, &v[k].uv, sizeof(Vec2)) != 0)
            return false;
        if (!(u[k].pos.y >= 0 && v[k].pos.y >= 0 && v[k].pos.y < kMaxCoord && u[k].pos.y < kMaxCoord &&
              static_cast<double>(v[k].pos.y) == static_cast<double>(u[k].pos.y) + dy))
            return false;
    }
    return true;
}

namespace {
// The first mesh of a group fills the whole clip with one opaque colour, the way the fill is drawn.
bool CoversClip(const Vertex* v, int n, const int* idx, int m, int tex, const SDL_Rect& clip) {
    if (tex || !PlainQuad(v, n, idx, m) || v[0].color.a != 255) return false;
    const SDL_Rect r{static_cast<int>(v[1].pos.x), static_cast<int>(v[1].pos.y),
                     std::max(static_cast<int>(v[2].pos.x - v[1].pos.x), 1),
                     std::max(static_cast<int>(v[0].pos.y - v[1].pos.y), 1)};
    return Contains(r, clip);
}

// An untextured quad of one colour that covers the whole clip, at any opacity: it changes every pixel of
// the clip alike, so pixels that move under it keep what it made of them.
bool FillsClip(const Vertex* v, int n, const int* idx, int m, int tex, const SDL_Rect& clip) {
    if (tex || !PlainQuad(v, n, idx, m)) return false;
    const SDL_Rect r{static_cast<int>(v[1].pos.x), static_cast<int>(v[1].pos.y),
                     std::max(static_cast<int>(v[2].pos.x - v[1].pos.x), 1),
                     std::max(static_cast<int>(v[0].pos.y - v[1].pos.y), 1)};
    return Contains(r, clip);
}
}  // namespace

void SdlRenderer::FindDamage() {
    const Frame &o = _prev, &n = _cur;
    std::vector<SDL_Rect> rects;
    _moves.clear();
    const int nOld = static_cast<int>(o.items.size()), nNew = static_cast<int>(n.items.size());
    int prefix = 0;
    while (prefix < nOld && prefix < nNew && ItemsEqual(o, prefix, n, prefix)) ++prefix;
    _prefix = prefix;
    if (_snapValid && prefix < _snapItem) _snapValid = false;

    // A list scrolled by whole pixels over an opaque backdrop of its own: its pixels move, and only what
    // the move cannot give is drawn again.
    std::vector<char> oldMoved(static_cast<size_t>(nOld), 0), newMoved(static_cast<size_t>(nNew), 0);
    std::vector<char> oldGroupUsed(o.groups.size(), 0);
    std::vector<char> oldPaired, newPaired;
    for (const Group& g : n.groups) {
        const SDL_Rect C = g.clip;
        const int cover = g.firstItem;
        if (cover >= g.endItem || newMoved[static_cast<size_t>(cover)] || C.h < 2) continue;
        const Item& ci = n.items[static_cast<size_t>(cover)];
        const Cmd& cc = n.cmds[static_cast<size_t>(ci.cmd)];
        if (!Same(ci.clip, C) || !CoversClip(n.verts.data() + cc.firstVertex, cc.vertexCount,
                                             n.indices.data() + cc.firstIndex, cc.indexCount, cc.tex, C))
            continue;
        bool apart = true;
        for (const Move& m : _moves) apart = apart && !SDL_HasIntersection(&m.clip, &C);
        if (!apart) continue;
        int og = -1;
        for (size_t k = 0; k < o.groups.size() && og < 0; ++k) {
            const Group& h = o.groups[k];
            if (!oldGroupUsed[k] && Same(h.clip, C) && h.firstItem < h.endItem &&
                !oldMoved[static_cast<size_t>(h.firstItem)] && ItemsEqual(o, h.firstItem, n, cover))
                og = static_cast<int>(k);
        }
        if (og < 0) continue;
        const Group& h = o.groups[static_cast<size_t>(og)];
        // The move. A scroll view says how far its content moved: rows alike (the same backdrop, the same
        // words) allow several moves as well as none, and the rows a move uncovers first allow only wrong
        // ones, so a guess from what is drawn can pick the wrong move. Otherwise it is the one most of the
        // first few meshes agree on (rows often hold parts alike but for their place, so every move a mesh
        // allows counts). The pairing below checks every mesh either way; unmoved, the list is left to the
        // plain comparison.
        int dy = 0, best = 0;
        if (g.scrollY != kNoScroll && h.scrollY != kNoScroll) {
            dy = g.scrollY - h.scrollY;
            best = std::abs(dy) < C.h ? 1 : 0;
        } else {
            std::unordered_map<int, int> votes;
            std::vector<int> allowed;
            for (int j = cover + 1, tried = 0; j < g.endItem && tried < 12; ++j, ++tried) {
                const Item& y = n.items[static_cast<size_t>(j)];
                const float ny =
                    n.verts[static_cast<size_t>(n.cmds[static_cast<size_t>(y.cmd)].firstVertex)].pos.y;
                allowed.clear();
                for (int i = h.firstItem + 1; i < h.endItem; ++i) {
                    const Item& x = o.items[static_cast<size_t>(i)];
                    if (x.unplacedHash != y.unplacedHash) continue;
                    const double d =
                        static_cast<double>(ny) -
                        o.verts[static_cast<size_t>(o.cmds[static_cast<size_t>(x.cmd)].firstVertex)].pos.y;
                    if (d != std::floor(d) || std::fabs(d) >= C.h) continue;
                    const int di = static_cast<int>(d);
                    if (std::find(allowed.begin(), allowed.end(), di) == allowed.end() &&
                        (di == 0 ? ItemsEqual(o, i, n, j) : ItemsMoved(o, i, n, j, di)))
                        allowed.push_back(di);
                }
                for (int d : allowed) ++votes[d];
            }
            for (auto [d, count] : votes)
                if (count > best || (count == best && std::abs(d) < std::abs(dy))) dy = d, best = count;
        }
        if (best == 0 || dy == 0) continue;
        const int first = h.firstItem + 1, newFirst = cover + 1;
        PairInOrder(
            h.endItem - first, g.endItem - newFirst,
            [&](int i, int j) { return ItemsMoved(o, first + i, n, newFirst + j, dy); },
            [&](int i) { return o.items[static_cast<size_t>(first + i)].unplacedHash; },
            [&](int j) { return n.items[static_cast<size_t>(newFirst + j)].unplacedHash; }, oldPaired,
            newPaired);
        auto shifted = [&](SDL_Rect r) {
            r.y += dy;
            return Meet(r, C);
        };
        for (int i = 0; i < h.endItem - first; ++i)
            if (!oldPaired[static_cast<size_t>(i)])
                rects.push_back(shifted(o.items[static_cast<size_t>(first + i)].bounds));
        for (int j = 0; j < g.endItem - newFirst; ++j)
            if (!newPaired[static_cast<size_t>(j)])
                rects.push_back(n.items[static_cast<size_t>(newFirst + j)].bounds);
        // What is drawn over the list would move with it: drawn again where it is now and where it moved to.
        // Fills of one colour over the whole list (a dialog's veil) are the exception when both frames draw
        // the same ones in the same order: the moved pixels are already what they make of them.
        auto fillsOver = [&](const Frame& f, int from, std::vector<int>& out) {
            out.clear();
            for (int k = from; k < static_cast<int>(f.items.size()); ++k) {
                const Item& it = f.items[static_cast<size_t>(k)];
                const Cmd& c = f.cmds[static_cast<size_t>(it.cmd)];
                if (Contains(it.clip, C) &&
                    FillsClip(f.verts.data() + c.firstVertex, c.vertexCount, f.indices.data() + c.firstIndex,
                              c.indexCount, c.tex, C))
                    out.push_back(k);
            }
        };
        std::vector<int> oldFills, newFills;
        fillsOver(o, h.endItem, oldFills);
        fillsOver(n, g.endItem, newFills);
        bool sameFills = oldFills.size() == newFills.size();
        for (size_t k = 0; sameFills && k < oldFills.size(); ++k)
            sameFills = ItemsEqual(o, oldFills[k], n, newFills[k]);
        if (!sameFills) oldFills.clear(), newFills.clear();
        for (int i = h.endItem; i < nOld; ++i)
            if (!std::binary_search(oldFills.begin(), oldFills.end(), i))
                rects.push_back(shifted(o.items[static_cast<size_t>(i)].bounds));
        for (int j = g.endItem; j < nNew; ++j)
            if (!std::binary_search(newFills.begin(), newFills.end(), j))
                rects.push_back(Meet(n.items[static_cast<size_t>(j)].bounds, C));
        // The strip the move uncovers.
        rects.push_back(dy > 0 ? SDL_Rect{C.x, C.y, C.w, dy} : SDL_Rect{C.x, C.y + C.h + dy, C.w, -dy});
        std::fill(oldMoved.begin() + h.firstItem, oldMoved.begin() + h.endItem, 1);
        std::fill(newMoved.begin() + g.firstItem, newMoved.begin() + g.endItem, 1);
        oldGroupUsed[static_cast<size_t>(og)] = 1;
        _moves.push_back({C, dy});
    }

    // Everything else: what is not in both frames alike, in the same order.
    std::vector<int> oldSeq, newSeq;
    oldSeq.reserve(static_cast<size_t>(nOld));
    newSeq.reserve(static_cast<size_t>(nNew));
    for (int i = 0; i < nOld; ++i)
        if (!oldMoved[static_cast<size_t>(i)]) oldSeq.push_back(i);
    for (int j = 0; j < nNew; ++j)
        if (!newMoved[static_cast<size_t>(j)]) newSeq.push_back(j);
    PairInOrder(
        static_cast<int>(oldSeq.size()), static_cast<int>(newSeq.size()),
        [&](int i, int j) {
            return ItemsEqual(o, oldSeq[static_cast<size_t>(i)], n, newSeq[static_cast<size_t>(j)]);
        },
        [&](int i) { return o.items[static_cast<size_t>(oldSeq[static_cast<size_t>(i)])].hash; },
        [&](int j) { return n.items[static_cast<size_t>(newSeq[static_cast<size_t>(j)])].hash; }, oldPaired,
        newPaired);
    for (size_t i = 0; i < oldSeq.size(); ++i)
        if (!oldPaired[i]) rects.push_back(o.items[static_cast<size_t>(oldSeq[i])].bounds);
    for (size_t j = 0; j < newSeq.size(); ++j)
        if (!newPaired[j]) rects.push_back(n.items[static_cast<size_t>(newSeq[j])].bounds);

    JoinRects(rects);
    // Mostly changed: one full drawing costs less than many parts.
    const SDL_Rect full{0, 0, _target->w, _target->h};
    int64_t area = 0;
    for (const SDL_Rect& r : rects) area += Area(r);
    if (area * 10 >= Area(full) * 7) {
        rects.assign(1, full);
        _moves.clear();
    }
    _redraw.swap(rects);
    _appended = prefix == nOld && _moves.empty();
}

void SdlRenderer::DrawDamage() {
    const Frame& f = _cur;
    SDL_RenderFlush(_r);
    for (const Move& m : _moves) MovePixels(m.clip, m.dy);
    const SDL_Rect full{0, 0, _target->w, _target->h};
    const int nItems = static_cast<int>(f.items.size());
    auto cmdOfItem = [&](int item) {
        return item < nItems ? f.items[static_cast<size_t>(item)].cmd : static_cast<int>(f.cmds.size());
    };
    // Where the replay starts: the first command, or after what the target or the snapshot already holds.
    Start start = Start::Clear;
    int fromCmd = 0;
    int snapshotAt = -1;
    if (_appended) {
        // The frame only adds to the one on the target: what it adds is drawn over it. A veil among what is
        // added is drawn over a still screen, which is kept for the frames after.
        start = Start::AsIs;
        fromCmd = cmdOfItem(_prefix);
        if (f.veil >= _prefix) {
            _snapshot.resize(static_cast<size_t>(full.w) * full.h);
            _snapItem = _prefix;
            snapshotAt = fromCmd;
            _snapValid = true;
        }
    } else if (_snapValid) {
        start = Start::Snapshot;
        fromCmd = cmdOfItem(_snapItem);
    } else if (f.veil >= 0 && f.veil <= _prefix && _redraw.size() == 1 && Same(_redraw[0], full)) {
        // A veil over what did not change since the last frame: what lies under it is kept for the next.
        _snapshot.resize(static_cast<size_t>(full.w) * full.h);
        _snapItem = f.veil;
        snapshotAt = f.items[static_cast<size_t>(f.veil)].cmd;
        _snapValid = true;
    }
    std::vector<int> open;
    for (int i = 0; i < fromCmd; ++i) {
        if (f.cmds[static_cast<size_t>(i)].kind == Cmd::Push) open.push_back(i);
        if (f.cmds[static_cast<size_t>(i)].kind == Cmd::Pop && !open.empty()) open.pop_back();
    }
    // The snapshot is the whole target as it is before its command: kept while the first area is drawn,
    // before any part of this frame is on the target.
    for (const SDL_Rect& area : _redraw) {
        ReplayPart(f, area, start, fromCmd, open, snapshotAt);
        snapshotAt = -1;
    }
    if (start == Start::Snapshot) ++framesFromSnapshot;
    if (!_moves.empty()) ++framesScrolled;
    if (!(_redraw.size() == 1 && Same(_redraw[0], full))) ++framesPartial;
    _damage = _redraw;
    for (const Move& m : _moves) _damage.push_back(m.clip);
    if (!_moves.empty()) JoinRects(_damage);
}

void SdlRenderer::PrepareFrameBuffers() {
    if (!_target) return;
    const size_t pixels = static_cast<size_t>(_target->w) * _target->h;
    // Resizing writes every pixel once, which is what brings its pages in.
    if (_snapshot.size() < pixels) _snapshot.resize(pixels);
}

void SdlRenderer::ReplayPart(const Frame& f, const SDL_Rect& area, Start start, int fromCmd,
                             const std::vector<int>& open, int snapshotAt) {
    auto row = [this](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch);
    };
    auto keep = [&] {
        SDL_RenderFlush(_r);
        for (int y = 0; y < _target->h; ++y)
            std::memcpy(_snapshot.data() + static_cast<size_t>(y) * _target->w, row(y),
                        static_cast<size_t>(_target->w) * 4);
    };
    if (start == Start::Snapshot) {
        for (int y = area.y; y < area.y + area.h; ++y)
            std::memcpy(row(y) + area.x, _snapshot.data() + static_cast<size_t>(y) * _target->w + area.x,
                        static_cast<size_t>(area.w) * 4);
    } else if (start == Start::Clear) {
        const Color32 clear{static_cast<Uint8>(f.clear.r * 255), static_cast<Uint8>(f.clear.g * 255),
                            static_cast<Uint8>(f.clear.b * 255), static_cast<Uint8>(f.clear.a * 255)};
        const uint32_t px =
            (uint32_t{clear.a} << 24) | (uint32_t{clear.r} << 16) | (uint32_t{clear.g} << 8) | clear.b;
        for (int y = area.y; y < area.y + area.h; ++y) FillRow(row(y) + area.x, area.w, px);
    }
    _clips.assign(1, area);
    _clipBase = 1;
    ApplyClip();
    for (int p : open) Clip(f.cmds[static_cast<size_t>(p)].clip);
    for (size_t i = static_cast<size_t>(fromCmd); i < f.cmds.size(); ++i) {
        const Cmd& c = f.cmds[i];
        if (static_cast<int>(i) == snapshotAt) keep();
        if (c.kind == Cmd::Mesh) {
            const int it = f.itemOfCmd[i];
            if (it < 0 || !SDL_HasIntersection(&f.items[static_cast<size_t>(it)].bounds, &area)) continue;
        }
        Run(f, c);
    }
    SDL_RenderFlush(_r);
    _clipBase = 0;
    _clips.clear();
    ApplyClip();
    SyncClip();  // SDL is left unclipped between frames
}

void SdlRenderer::MovePixels(const SDL_Rect& c, int dy) {
    auto at = [this, &c](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch) + c.x;
    };
    const size_t bytes = static_cast<size_t>(c.w) * 4;
    if (dy > 0)
        for (int y = c.y + c.h - 1; y >= c.y + dy; --y) std::memcpy(at(y), at(y - dy), bytes);
    else
        for (int y = c.y; y < c.y + c.h + dy; ++y) std::memcpy(at(y), at(y - dy), bytes);
}

void SdlRenderer::Remember(const std::string& key, TextureInfo info) {
    size_t bytes = 0;
    if (auto t = _textures.find(info.id); t != _textures.end())
        bytes = static_cast<size_t>(t->second.w) * t->second.h * 4;
    _cache[key] = {info, _frame, bytes};
    _cachedBytes += bytes;
    ++texturesMade;
}

void SdlRenderer::TrimCache() {
    // Least recently drawn first; what this frame drew stays, even over the budget.
    std::vector<std::pair<uint64_t, const std::string*>> order;
    order.reserve(_cache.size());
    for (auto& [key, e] : _cache)
        if (e.lastUsed < _frame) order.emplace_back(e.lastUsed, &key);
    std::sort(order.begin(), order.end());
    std::vector<std::string> drop;
    size_t bytes = _cachedBytes;
    for (auto& [used, key] : order) {
        if (bytes <= cacheBudgetBytes) break;
        bytes -= _cache[*key].bytes;
        drop.push_back(*key);
    }
    for (const std::string& key : drop) {
        auto it = _cache.find(key);
        if (auto t = _textures.find(it->second.info.id); t != _textures.end()) {
            SDL_DestroyTexture(t->second.texture);
            _textures.erase(t);
        }
        _cachedBytes -= it->second.bytes;
        _cache.erase(it);
    }
}

void SdlRenderer::Replay(const Frame& f) {
    _clips.clear();
    ApplyClip();
    Color32 clear{static_cast<Uint8>(f.clear.r * 255), static_cast<Uint8>(f.clear.g * 255),
                  static_cast<Uint8>(f.clear.b * 255), static_cast<Uint8>(f.clear.a * 255)};
    if (fastPaths && DirectTarget()) {
        FillOpaque({0, 0, static_cast<float>(_target->w), static_cast<float>(_target->h)}, clear);
    } else {
        SDL_SetRenderDrawColor(_r, clear.r, clear.g, clear.b, clear.a);
        SyncClip();
        SDL_RenderClear(_r);
    }
    for (const Cmd& c : f.cmds) Run(f, c);
    _clips.clear();
    ApplyClip();
    SyncClip();  // SDL is left unclipped between frames
}

void SdlRenderer::Run(const Frame& f, const Cmd& c) {
    switch (c.kind) {
        case Cmd::Mesh:
            Draw(f.verts.data() + c.firstVertex, c.vertexCount, f.indices.data() + c.firstIndex, c.indexCount,
                 c.tex);
            break;
        case Cmd::Push:
            Clip(c.clip);
            break;
        case Cmd::Pop:
            Unclip();
            break;
    }
}

namespace {
// 255 * 65536 / a, rounded up: (x * it) >> 16 is exactly x * 255 / a for every x and a up to 255, and the
// product stays within 32 bits.
struct Unpremultiply {
    uint32_t scale[256];
    Unpremultiply() {
        scale[0] = 0;
        for (uint32_t a = 1; a < 256; ++a) scale[a] = (255u * 65536u + a - 1) / a;
    }
};
const Unpremultiply kUnpremultiply;

// Kept apart from Straight so the upload's loop has it inline.
inline uint32_t StraightOf(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    const uint32_t s = kUnpremultiply.scale[a];
    const uint32_t r = std::min((((p >> 16) & 0xFF) * s) >> 16, 255u);
    const uint32_t g = std::min((((p >> 8) & 0xFF) * s) >> 16, 255u);
    const uint32_t b = std::min(((p & 0xFF) * s) >> 16, 255u);
    return (a << 24) | (r << 16) | (g << 8) | b;
}
}  // namespace

uint32_t SdlRenderer::Straight(uint32_t p) {
    return StraightOf(p);
}

SDL_Rect SdlRenderer::ToStraight(const uint32_t* src, int stride, uint32_t* out, int outPitch, int w, int h) {
    // Cairo keeps premultiplied alpha; SDL blends straight alpha. One pass converts and finds the inked
    // bounds; out may be src itself (the pass reads each pixel before it writes it).
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + y * stride);
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + y * outPitch);
        int first = -1, last = -1;
        auto convert = [&](int x) {
            const uint32_t p = row[x];
            if (p >> 24) {
                if (first < 0) first = x;
                last = x;
            }
            to[x] = StraightOf(p);
        };
        int x = 0;
#if defined(__SSE2__)
        // Four at a time where all four are clear (most of a text's texture) or all opaque, which
        // convert to themselves (clear ones to zero).
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            if (AllClear(p)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_setzero_si128());
            } else if (AllOpaque(p)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), p);
                if (first < 0) first = x;
                last = x + 3;
            } else {
                for (int k = x; k < x + 4; ++k) convert(k);
            }
        }
#endif
        for (; x < w; ++x) convert(x);
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            if (y1 < 0) y0 = y;
            y1 = y;
        }
    }
    return x1 >= 0 ? SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : SDL_Rect{0, 0, 0, 0};
}

TextureInfo SdlRenderer::Register(SDL_Texture* t, int w, int h, const SDL_Rect& ink, bool lockable) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Blending leaves the target unchanged under fully transparent pixels, so an unscaled copy may skip the
    // empty margins (text textures are mostly margin: the line height is far taller than the glyphs).
    int id = _nextId++;
    _textures[id] = Tex{t, w, h, ink, lockable};
    return {id, w, h};
}

TextureInfo SdlRenderer::Upload(const uint32_t* src, int w, int h, int stride) {
    // On a software target a streaming texture is a surface whose pixels are at hand: the pass writes into
    // it, and the copies read from it, so no second copy of the pixels is kept. Elsewhere the pixels go
    // through a buffer kept between uploads (a full-screen picture through one of its own).
    const bool lockable = DirectTarget();
    SDL_Texture* t =
        SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888,
                          lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    const size_t count = static_cast<size_t>(w) * h;
    std::vector<uint32_t> owned;
    uint32_t* out = nullptr;
    int outPitch = w * 4;
    if (lockable) {
        void* locked = nullptr;
        if (SDL_LockTexture(t, nullptr, &locked, &outPitch) != 0) {
            Log::Error(std::string("cannot write a texture: ") + SDL_GetError());
            SDL_DestroyTexture(t);
            return {};
        }
        out = static_cast<uint32_t*>(locked);
    } else {
        std::vector<uint32_t>& px = count > kScratchPixels ? owned : _scratch;
        px.resize(count);
        out = px.data();
    }
    const SDL_Rect ink = ToStraight(src, stride, out, outPitch, w, h);
    if (lockable)
        SDL_UnlockTexture(t);
    else
        SDL_UpdateTexture(t, nullptr, out, outPitch);
    return Register(t, w, h, ink, lockable);
}

SdlRenderer::Canvas SdlRenderer::BeginCanvas(int w, int h) {
    Canvas c;
    c.w = std::max(w, 0);
    c.h = std::max(h, 0);
    // On a software target cairo draws straight into the texture's own pixels, which are then turned to
    // straight alpha where they lie: no buffer the size of the largest picture is kept beside the textures.
    if (w > 0 && h > 0 && DirectTarget()) {
        SDL_Texture* t = SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* locked = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &locked, &pitch) == 0 &&
            pitch >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) && pitch % 4 == 0) {
            std::memset(locked, 0, static_cast<size_t>(pitch) * h);
            c.texture = t;
            c.surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(locked),
                                                            CAIRO_FORMAT_ARGB32, w, h, pitch);
            return c;
        }
        if (t) SDL_DestroyTexture(t);
    }
    const size_t count = static_cast<size_t>(c.w) * c.h;
    if (w <= 0 || h <= 0 || count > kRasterPixels) {
        c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
        return c;
    }
    // Memory the system hands out fresh costs a page fault per 4 KB at its first touch; this buffer is
    // touched once and then only cleared.
    if (_raster.size() < count) _raster.resize(count);
    std::memset(_raster.data(), 0, count * sizeof(uint32_t));
    c.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(_raster.data()),
                                                    CAIRO_FORMAT_ARGB32, w, h, w * 4);
    return c;
}

TextureInfo SdlRenderer::FinishCanvas(Canvas& c, bool drawn) {
    auto* surf = static_cast<cairo_surface_t*>(c.surface);
    TextureInfo info;
    cairo_surface_flush(surf);
    if (c.texture) {
        if (drawn) {
            auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf));
            const int pitch = cairo_image_surface_get_stride(surf);
            const SDL_Rect ink = ToStraight(px, pitch, px, pitch, c.w, c.h);
            SDL_UnlockTexture(c.texture);
            info = Register(c.texture, c.w, c.h, ink, true);
        } else {
            SDL_UnlockTexture(c.texture);
            SDL_DestroyTexture(c.texture);
        }
    } else if (drawn) {
        info = Upload(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surf)), c.w, c.h,
                      cairo_image_surface_get_stride(surf));
    }
    cairo_surface_destroy(surf);
    c = Canvas{};
    return info;
}

void SdlRenderer::ForgetOldPictures(const std::string& keep) {
    size_t kept = 0;
    for (auto& [path, picture] : _pictures) kept += picture.handle != nullptr;
    while (kept > keptPictures) {
        auto oldest = _pictures.end();
        for (auto it = _pictures.begin(); it != _pictures.end(); ++it)
            if (it->second.handle && it->first != keep &&
                (oldest == _pictures.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == _pictures.end()) return;
        g_object_unref(oldest->second.handle);
        _pictures.erase(oldest);  // an unreadable picture's entry stays: it is reported once
        --kept;
    }
}

TextureInfo SdlRenderer::SpriteTexture(const std::string& path, int w, int h) {
    std::string key = "s|" + path + "|" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.info;
    }
    TextureInfo info;
    GError* err = nullptr;
    // Each size a picture is drawn at renders from its parsed document. The documents drawn last are kept
    // for the sizes still to come (a screen draws its pictures one after another); older ones are parsed
    // again if they are ever drawn at a new size, since a parsed document costs far more than its file.
    auto parsed = _pictures.find(path);
    if (parsed == _pictures.end()) {
        RsvgHandle* read = rsvg_handle_new_from_file(path.c_str(), &err);
        if (!read) {
            Log::Error("cannot read picture " + path + ": " + (err ? err->message : "unknown error"));
            if (err) g_error_free(err);
            err = nullptr;
        }
        parsed = _pictures.emplace(path, ParsedPicture{read, 0}).first;
        if (read) {
            ++picturesParsed;
            ForgetOldPictures(path);
        }
    }
    parsed->second.used = ++_pictureUses;
    RsvgHandle* handle = static_cast<RsvgHandle*>(parsed->second.handle);
    if (handle) {
        Canvas canvas = BeginCanvas(w, h);
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(canvas.surface));
        RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
        const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &err);
        if (!drawn) {
            Log::Error("cannot draw picture " + path + ": " + (err ? err->message : "unknown error"));
            if (err) g_error_free(err);
        }
        cairo_destroy(cr);
        info = FinishCanvas(canvas, drawn);
    }
    Remember(key, info);  // a broken picture is remembered too, so it is reported once
    return info;
}

TextureInfo SdlRenderer::PictureTexture(const Picture& picture, int w, int h) {
    std::string key =
        "p|" + std::to_string(picture.serial) + "|" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.info;
    }
    TextureInfo info;
    if (w > 0 && h > 0 && w <= 8192 && h <= 8192 && picture.width > 0 && picture.height > 0) {
        // Scaled by cairo with a good filter, so a 100-pixel head drawn at 80 or 160 stays smooth.
        cairo_surface_t* src = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(picture.argb.data())), CAIRO_FORMAT_ARGB32,
            picture.width, picture.height, picture.width * 4);
        Canvas canvas = BeginCanvas(w, h);
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(canvas.surface));
        cairo_scale(cr, static_cast<double>(w) / picture.width, static_cast<double>(h) / picture.height);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        info = FinishCanvas(canvas, true);
        cairo_surface_destroy(src);
    }
    Remember(key, info);
    return info;
}

TextureInfo SdlRenderer::TextTexture(const TextRequest& rq) {
    std::string key = "t|" + TextRequestKey(rq);
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.info;
    }
    PangoLayout* layout = NewTextLayout(static_cast<PangoContext*>(_pangoContext), rq);
    const TextLayoutBox box = MeasureTextLayout(layout, rq);
    const PangoRectangle& logical = box.logical;
    const int w = box.width, h = box.height;
    int ox = rq.wrapWidth > 0 ? 0 : -logical.x;
    TextureInfo info;
    if (w <= 8192 && h <= 8192) {
        Canvas canvas = BeginCanvas(w, h);
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(canvas.surface));
        cairo_move_to(cr, ox, -logical.y);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        info = FinishCanvas(canvas, true);
    } else {
        Log::Error("text too large to draw: " + std::to_string(w) + "x" + std::to_string(h));
    }
    g_object_unref(layout);
    Remember(key, info);
    return info;
}

TextureInfo SdlRenderer::LayerTexture(const std::string& key, int w, int h,
                                      const std::function<void(Renderer&)>& draw) {
    const std::string k = "l|" + key;
    if (auto it = _cache.find(k); it != _cache.end()) {
        if (it->second.info.width == w && it->second.info.height == h) {
            it->second.lastUsed = _frame;
            return it->second.info;
        }
        ForgetLayerTexture(key);
    }
    // Half made in spare time: finished now.
    if (!(_layerJob && _layerJob->key == key && _layerJob->surface->w == w && _layerJob->surface->h == h)) {
        if (!draw || !StartLayer(key, w, h, draw)) return {};
    }
    RunLayer(-1);
    auto it = _cache.find(k);
    return it != _cache.end() ? it->second.info : TextureInfo{};
}

bool SdlRenderer::PrepareLayerTexture(const std::string& key, int w, int h,
                                      const std::function<void(Renderer&)>& draw, double budgetMs) {
    if (auto it = _cache.find("l|" + key);
        it != _cache.end() && it->second.info.width == w && it->second.info.height == h)
        return true;
    if (!(_layerJob && _layerJob->key == key && _layerJob->surface->w == w && _layerJob->surface->h == h)) {
        ForgetLayerTexture(key);
        const auto start = std::chrono::steady_clock::now();
        if (!draw || !StartLayer(key, w, h, draw)) return true;  // nothing this backend can make
        // Recording made the content's own pictures; the drawing waits when that took the time there was.
        budgetMs -=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (budgetMs <= 0) return false;
    }
    return RunLayer(budgetMs);
}

bool SdlRenderer::StartLayer(const std::string& key, int w, int h,
                             const std::function<void(Renderer&)>& draw) {
    // The layer is drawn by the copies and fills that write a software surface's pixels here; a target SDL
    // draws on itself (a window's GPU) turns pictures cheaply, and there the content is drawn as it is.
    if (!fastPaths || !DirectTarget() || _inLayer || w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("cannot create a layer surface: ") + SDL_GetError());
        return false;
    }
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->h) * surface->pitch);
    _layerJob.reset();  // one layer is made at a time: a newer one replaces one half made
    _layerJob = std::make_unique<LayerJob>();
    _layerJob->key = key;
    _layerJob->surface = surface;
    // The content is recorded as a frame of its own (its pictures and texts are made now) and replayed onto
    // the clear surface, at once or a few steps at a time. Blending onto clear pixels as SDL blends leaves
    // premultiplied colours, as cairo's pictures are uploaded from.
    std::swap(_layerJob->content, _cur);
    draw(*this);
    std::swap(_layerJob->content, _cur);
    return true;
}

bool SdlRenderer::RunLayer(double budgetMs) {
    LayerJob& job = *_layerJob;
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* const target = _target;
    std::vector<SDL_Rect> clips = std::move(_clips);
    const size_t clipBase = _clipBase;
    _clips = std::move(job.clips);
    _clipBase = 0;
    ApplyClip();
    _target = job.surface;
    _inLayer = true;
    _layerMissed = job.missed;
    const std::vector<Cmd>& cmds = job.content.cmds;
    for (bool first = true; job.next < cmds.size() && !_layerMissed; first = false) {
        if (!first && budgetMs >= 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
                budgetMs)
            break;
        Run(job.content, cmds[job.next++]);
    }
    job.missed = _layerMissed;
    _inLayer = false;
    _target = target;
    job.clips = std::move(_clips);
    _clips = std::move(clips);
    _clipBase = clipBase;
    ApplyClip();
    if (job.next < cmds.size() && !job.missed) return false;
    // A step SDL would have drawn cannot land on the surface: no layer then, and the caller draws the
    // content as it is (remembered, so it is not tried every frame).
    const int w = job.surface->w, h = job.surface->h;
    TextureInfo info{0, w, h};
    if (!job.missed)
        info = Upload(static_cast<const uint32_t*>(job.surface->pixels), w, h, job.surface->pitch);
    Remember("l|" + job.key, info);
    _layerJob.reset();
    return true;
}

SdlRenderer::LayerJob::~LayerJob() {
    if (surface) SDL_FreeSurface(surface);
}

void SdlRenderer::ForgetLayerTexture(const std::string& key) {
    if (_layerJob && _layerJob->key == key) _layerJob.reset();
    auto it = _cache.find("l|" + key);
    if (it == _cache.end()) return;
    if (auto t = _textures.find(it->second.info.id); t != _textures.end()) {
        SDL_DestroyTexture(t->second.texture);
        _textures.erase(t);
    }
    _cachedBytes -= it->second.bytes;
    _cache.erase(it);
}

bool SdlRenderer::LeftToSdlInLayer() {
    if (!_inLayer) return false;
    _layerMissed = true;
    return true;
}

void SdlRenderer::DrawMesh(const Vertex* v, int n, const int* idx, int m, int tex) {
    if (n <= 0 || m <= 0) return;
    Cmd c;
    c.kind = Cmd::Mesh;
    c.tex = tex;
    c.firstVertex = static_cast<int>(_cur.verts.size());
    c.vertexCount = n;
    c.firstIndex = static_cast<int>(_cur.indices.size());
    c.indexCount = m;
    _cur.verts.insert(_cur.verts.end(), v, v + n);
    _cur.indices.insert(_cur.indices.end(), idx, idx + m);
    _cur.cmds.push_back(c);
}

bool SdlRenderer::DrawRects(const Vertex* v, int n, const int* idx, int m, const Tex& t) {
    // Every six indices one upright rectangle (a, b, c, a, c, d), one colour, its texture part unmirrored:
    // a sliced picture is nine of them. Copies of texture parts cost the software renderer far less than
    // triangles do.
    Color32 c;
    if (!QuadsOfOneColour(v, n, idx, m, c)) return false;
    for (int q = 0; q < m; q += 6) {
        const int* k = idx + q;
        const Vertex &a = v[k[0]], &b = v[k[1]], &cc = v[k[2]], &d = v[k[5]];
        const bool upright =
            (a.pos.x == b.pos.x && cc.pos.x == d.pos.x && a.pos.y == d.pos.y && b.pos.y == cc.pos.y) ||
            (a.pos.y == b.pos.y && cc.pos.y == d.pos.y && a.pos.x == d.pos.x && b.pos.x == cc.pos.x);
        const bool texUpright =
            (a.uv.x == b.uv.x && cc.uv.x == d.uv.x && a.uv.y == d.uv.y && b.uv.y == cc.uv.y) ||
            (a.uv.y == b.uv.y && cc.uv.y == d.uv.y && a.uv.x == d.uv.x && b.uv.x == cc.uv.x);
        // Unmirrored: u grows with x and v with y (screen y runs down, like texture rows).
        if (!upright || !texUpright || (cc.pos.x - a.pos.x) * (cc.uv.x - a.uv.x) < 0 ||
            (cc.pos.y - a.pos.y) * (cc.uv.y - a.uv.y) < 0)
            return false;
    }
    if (c.a == 0) return true;
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SyncClip();
    for (int q = 0; q < m; q += 6) {
        const Vertex &a = v[idx[q]], &cc = v[idx[q + 2]];
        SDL_FRect dst{std::min(a.pos.x, cc.pos.x), std::min(a.pos.y, cc.pos.y), std::fabs(cc.pos.x - a.pos.x),
                      std::fabs(cc.pos.y - a.pos.y)};
        const int x0 = static_cast<int>(std::lround(std::min(a.uv.x, cc.uv.x) * t.w));
        const int x1 = static_cast<int>(std::lround(std::max(a.uv.x, cc.uv.x) * t.w));
        const int y0 = static_cast<int>(std::lround(std::min(a.uv.y, cc.uv.y) * t.h));
        const int y1 = static_cast<int>(std::lround(std::max(a.uv.y, cc.uv.y) * t.h));
        SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        if (static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h) {
            // A part at its own size (a slice's corner or edge): copied here the way SDL copies it.
            if (!(fastPaths && Contains({0, 0, t.w, t.h}, src) &&
                  CopyAtSize(t, src, static_cast<int>(dst.x), static_cast<int>(dst.y), c)) &&
                !LeftToSdlInLayer())
                SDL_RenderCopyF(_r, t.texture, &src, &dst);
        } else if (!CopyScaled(t, src, dst, c) && !LeftToSdlInLayer()) {
            SDL_RenderCopyF(_r, t.texture, &src, &dst);
        }
    }
    return true;
}

void SdlRenderer::Draw(const Vertex* v, int n, const int* idx, int m, int tex) {
    if (_clipEmpty || n <= 0 || m <= 0) return;
    for (int i = 0; i < n; ++i) {
        if (InDrawRange(v[i].pos.x) && InDrawRange(v[i].pos.y)) continue;
        static std::vector<Vertex> clamped;  // main thread only, like the renderer
        clamped.assign(v, v + n);
        for (Vertex& c : clamped) c.pos = {ClampCoord(c.pos.x), ClampCoord(c.pos.y)};
        v = clamped.data();
        break;
    }
    const Tex* t = nullptr;
    if (tex) {
        auto it = _textures.find(tex);
        if (it == _textures.end()) return;
        t = &it->second;
    }
    // Fast path: an upright quad of one colour with the whole texture (what nearly every image is).
    if (PlainQuad(v, n, idx, m)) {
        Color32 c = v[0].color;
        if (c.a == 0) return;
        SDL_FRect dst{v[1].pos.x, v[1].pos.y, v[2].pos.x - v[1].pos.x, v[0].pos.y - v[1].pos.y};
        if (!t) {
            // Opaque fills need no blending, which the software renderer does per pixel.
            SDL_SetRenderDrawBlendMode(_r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
            if (fastPaths && _target && c.a == 255)
                FillOpaque(dst, c);
            else if (!(fastPaths && FillBlended(dst, c)) && !LeftToSdlInLayer()) {
                SyncClip();
                SDL_RenderFillRectF(_r, &dst);
            }
        } else {
            // At its own size SDL copies the texture unscaled to the truncated position; on a software
            // target such copies are blended here with SDL's own arithmetic, four pixels at a time.
            if (fastPaths && static_cast<int>(dst.w) == t->w && static_cast<int>(dst.h) == t->h &&
                CopyAtSize(*t, {0, 0, t->w, t->h}, static_cast<int>(dst.x), static_cast<int>(dst.y), c))
                return;
            if ((static_cast<int>(dst.w) != t->w || static_cast<int>(dst.h) != t->h) &&
                CopyScaled(*t, SDL_Rect{0, 0, t->w, t->h}, dst, c))
                return;
            if (LeftToSdlInLayer()) return;
            SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t->texture, c.a);
            SyncClip();
            // Drawn at its own size on whole pixels: only the inked part needs copying.
            if (fastPaths && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) &&
                static_cast<int>(dst.w) == t->w && static_cast<int>(dst.h) == t->h) {
                if (t->ink.w == 0) return;
                SDL_Rect src = t->ink;
                SDL_FRect part{dst.x + src.x, dst.y + src.y, static_cast<float>(src.w),
                               static_cast<float>(src.h)};
                SDL_RenderCopyF(_r, t->texture, &src, &part);
            } else {
                SDL_RenderCopyF(_r, t->texture, nullptr, &dst);
            }
        }
        return;
    }
    if (t && (DrawRects(v, n, idx, m, *t) || (fastPaths && DrawTurnedQuads(v, n, idx, m, *t)))) return;
    if (LeftToSdlInLayer()) return;
    _geom.resize(n);
    for (int i = 0; i < n; ++i)
        _geom[i] = {{v[i].pos.x, v[i].pos.y},
                    {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                    {v[i].uv.x, v[i].uv.y}};
    if (t) {
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t->texture, 255);
    } else {
        // Untextured triangles blend by the draw blend mode, which an opaque fill before may have left off.
        SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    }
    SyncClip();
    SDL_RenderGeometry(_r, t ? t->texture : nullptr, _geom.data(), n, idx, m);
}

namespace {
// x / 255 for x up to 255 * 255, in each 16-bit lane of a 32-bit word.
inline uint32_t Div255Lanes(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
}  // namespace

// The rect as whole pixels, the way the software renderer takes it, clipped; false when nothing is left.
bool SdlRenderer::TargetRect(const SDL_FRect& dst, SDL_Rect& out) const {
    SDL_Rect r{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
               std::max(static_cast<int>(dst.h), 1)};
    // Within the target even where a clip reaches past its edges.
    const SDL_Rect whole{0, 0, _target->w, _target->h};
    SDL_Rect bounds = whole;
    if (!_clips.empty() && !SDL_IntersectRect(&_clips.back(), &whole, &bounds)) return false;
    return SDL_IntersectRect(&r, &bounds, &out);
}

bool SdlRenderer::FillBlended(const SDL_FRect& dst, Color32 c) {
    // SDL blends a coloured rect one pixel and one channel at a time; this is the same integer arithmetic
    // (d * (255 - a) / 255 + colour * a / 255, alpha likewise) two channels per multiply.
    if (!DirectTarget()) return false;
    SDL_Rect r;
    if (!TargetRect(dst, r)) return true;
    SDL_RenderFlush(_r);  // what SDL has queued lands first
    uint32_t a = c.a, inva = 255 - a;
    uint32_t addRB = ((c.r * a / 255) << 16) | (c.b * a / 255);
    uint32_t addAG = (a << 16) | (c.g * a / 255);
#if defined(__SSE2__)
    // Four pixels at a time, one 16-bit lane per channel: the same sums, so the same bytes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i add = _mm_set_epi16(static_cast<short>(a), static_cast<short>(addRB >> 16),
                                      static_cast<short>(addAG & 0xFF), static_cast<short>(addRB & 0xFF),
                                      static_cast<short>(a), static_cast<short>(addRB >> 16),
                                      static_cast<short>(addAG & 0xFF), static_cast<short>(addRB & 0xFF));
    auto blend = [&](__m128i lanes) {
        __m128i x = _mm_mullo_epi16(lanes, mul);
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(x, add);
    };
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* p =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch) + r.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= r.w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < r.w; ++x) {
            uint32_t d = p[x];
            uint32_t rb = Div255Lanes((d & 0x00FF00FFu) * inva) + addRB;
            uint32_t ag = Div255Lanes(((d >> 8) & 0x00FF00FFu) * inva) + addAG;
            p[x] = (ag << 8) | rb;
        }
    }
    return true;
}

namespace {
// The blend arithmetic of the copies, one pixel (straight ARGB) at a time; the vector loops below give the
// same bytes four pixels at a time, and these finish a row's last pixels.

// SDL's own blend of an untinted copy at its own size (its blitter of ARGB onto ARGB or XRGB): each colour
// as (s * a >> 8) + (d * (255 - a) >> 8), alpha as (255 * a >> 8) + (d_alpha * (255 - a) >> 8); an opaque
// pixel is copied as it is and a clear one leaves the target alone.
inline uint32_t BlendPlain(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t inv = 255 - a;
    auto mix = [&](int shift, uint32_t sa) {
        return ((((s >> shift) & 0xFF) * sa) >> 8) + ((((d >> shift) & 0xFF) * inv) >> 8);
    };
    return (mix(24, 255) << 24) | (mix(16, a) << 16) | (mix(8, a) << 8) | mix(0, a);
}

// SDL's modulating blend at its own size, channel by channel with its divisions: tint, alpha, premultiply,
// blend (d * (255 - a) / 255 added).
inline uint32_t BlendTinted(uint32_t s, uint32_t d, Color32 c) {
    const uint32_t sa = ((s >> 24) * c.a) / 255, inv = 255 - sa;
    auto mix = [&](int shift, uint32_t m) {
        return (((((s >> shift) & 0xFF) * m) / 255) * sa) / 255 + (inv * ((d >> shift) & 0xFF)) / 255;
    };
    return ((sa + (inv * (d >> 24)) / 255) << 24) | (mix(16, c.r) << 16) | (mix(8, c.g) << 8) | mix(0, c.b);
}

// A scaled copy's blend, as SDL's blend mode defines it with one rounding: the texel tinted
// (channel * tint / 255), then rgb = (s * a + d * (255 - a)) / 255, alpha = a + d_alpha * (255 - a) / 255.
inline uint32_t BlendScaled(uint32_t s, uint32_t d, Color32 c, bool tinted) {
    uint32_t sa = s >> 24, sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    if (tinted) sr = sr * c.r / 255, sg = sg * c.g / 255, sb = sb * c.b / 255, sa = sa * c.a / 255;
    const uint32_t inv = 255 - sa;
    auto mix = [&](uint32_t sc, int shift) { return (sc * sa + ((d >> shift) & 0xFF) * inv) / 255; };
    return ((sa + (d >> 24) * inv / 255) << 24) | (mix(sr, 16) << 16) | (mix(sg, 8) << 8) | mix(sb, 0);
}

#if defined(__SSE2__)
// Two pixels as eight 16-bit lanes (b, g, r, a, b, g, r, a).
inline __m128i Lo16(__m128i px) {
    return _mm_unpacklo_epi8(px, _mm_setzero_si128());
}
inline __m128i Hi16(__m128i px) {
    return _mm_unpackhi_epi8(px, _mm_setzero_si128());
}
// x / 255 rounded down, exact for x up to 255 * 255 in each lane.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha in all four of its lanes.
inline __m128i AlphaLanes(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}
// 255 in the alpha lanes: or-ed into alpha lanes it makes the alpha channel's own factor 255.
inline __m128i AlphaLaneFull() {
    return _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
}
inline __m128i BlendPlain2(__m128i s, __m128i d) {
    const __m128i a = AlphaLanes(s);
    const __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, AlphaLaneFull())), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8));
}
// Four pixels as BlendPlain does them, opaque and clear ones picked out by their alpha.
inline __m128i BlendPlain4(__m128i s, __m128i d) {
    const __m128i blended = _mm_packus_epi16(BlendPlain2(Lo16(s), Lo16(d)), BlendPlain2(Hi16(s), Hi16(d)));
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i sa = _mm_and_si128(s, amask);
    const __m128i opaque = _mm_cmpeq_epi32(sa, amask), clear = _mm_cmpeq_epi32(sa, _mm_setzero_si128());
    const __m128i r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
}
// mod: the tint as (b, g, r, a) lanes for both pixels. At alpha 255 the premultiply is x * 255 / 255 = x, and
// at 0 the blend gives the target back, so no pixel needs picking out.
inline __m128i BlendTinted2(__m128i s, __m128i d, __m128i mod) {
    const __m128i t = Div255(_mm_mullo_epi16(s, mod));
    const __m128i a = AlphaLanes(t);
    const __m128i premultiplied = Div255(_mm_mullo_epi16(t, _mm_or_si128(a, AlphaLaneFull())));
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(d, _mm_xor_si128(a, _mm_set1_epi16(0xFF)))));
}
inline __m128i BlendTinted4(__m128i s, __m128i d, __m128i mod) {
    return _mm_packus_epi16(BlendTinted2(Lo16(s), Lo16(d), mod), BlendTinted2(Hi16(s), Hi16(d), mod));
}
// The alpha lane's own sum a * 255 + d_alpha * (255 - a) divides to a + d_alpha * (255 - a) / 255, so one
// form serves all four channels.
inline __m128i BlendScaled2(__m128i s, __m128i d, __m128i mod, bool tinted) {
    if (tinted) s = Div255(_mm_mullo_epi16(s, mod));
    const __m128i a = AlphaLanes(s);
    const __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    return Div255(
        _mm_add_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, AlphaLaneFull())), _mm_mullo_epi16(d, inv)));
}
inline __m128i BlendScaled4(__m128i s, __m128i d, __m128i mod, bool tinted) {
    return _mm_packus_epi16(BlendScaled2(Lo16(s), Lo16(d), mod, tinted),
                            BlendScaled2(Hi16(s), Hi16(d), mod, tinted));
}
inline __m128i TintLanes(Color32 c) {
    return _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
}
#endif

bool Untinted(Color32 c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}
}  // namespace

bool SdlRenderer::CopyScaled(const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, Color32 c) {
    // Nearest texel to each target pixel's centre, blended over the target by the texel's alpha (times
    // the tint's).
    if (!t.lockable || !DirectTarget()) return false;
    const SDL_Rect full{static_cast<int>(dst.x), static_cast<int>(dst.y),
                        std::max(static_cast<int>(dst.w), 1), std::max(static_cast<int>(dst.h), 1)};
    SDL_Rect r;
    if (!TargetRect(dst, r)) return true;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &locked, &pitch) != 0) return false;
    SDL_RenderFlush(_r);  // what SDL has queued lands first
    thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(r.w));
    for (int x = 0; x < r.w; ++x)
        columns[static_cast<size_t>(x)] =
            src.x + static_cast<int>((static_cast<int64_t>(r.x + x - full.x) * 2 + 1) * src.w / (2 * full.w));
    const bool tinted = !Untinted(c);
    const int* col = columns.data();
#if defined(__SSE2__)
    const __m128i mod = TintLanes(c);
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int sy =
            src.y + static_cast<int>((static_cast<int64_t>(y - full.y) * 2 + 1) * src.h / (2 * full.h));
        const auto* srow =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked) + sy * pitch);
        auto* d =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch) + r.x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= r.w; i += 4) {
            const __m128i s =
                _mm_set_epi32(static_cast<int>(srow[col[i + 3]]), static_cast<int>(srow[col[i + 2]]),
                              static_cast<int>(srow[col[i + 1]]), static_cast<int>(srow[col[i]]));
            if (AllClear(s)) continue;
            auto* at = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(at, BlendScaled4(s, _mm_loadu_si128(at), mod, tinted));
        }
#endif
        for (; i < r.w; ++i) d[i] = BlendScaled(srow[col[i]], d[i], c, tinted);
    }
    SDL_UnlockTexture(t.texture);
    return true;
}

bool SdlRenderer::DrawTurnedQuads(const Vertex* v, int n, const int* idx, int m, const Tex& t) {
    // Every six indices one parallelogram (a, b, c, a, c, d) of one colour whose texture coordinates follow
    // it: a turned picture or text. SDL's triangle drawing visits each triangle's whole bounding box pixel
    // by pixel; here each row visits only the span inside the quad's inked part, with the nearest texel to
    // each pixel's centre blended as the scaled copies blend it.
    Color32 c;
    if (!t.lockable || !DirectTarget() || t.ink.w == 0 || !QuadsOfOneColour(v, n, idx, m, c)) return false;
    for (int q = 0; q < m; q += 6) {
        const int* k = idx + q;
        const Vertex &a = v[k[0]], &b = v[k[1]], &cc = v[k[2]], &d = v[k[5]];
        auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-3f * (1.0f + std::fabs(x)); };
        // A parallelogram in place and in the texture: a + c = b + d.
        if (!near(a.pos.x + cc.pos.x, b.pos.x + d.pos.x) || !near(a.pos.y + cc.pos.y, b.pos.y + d.pos.y) ||
            !near(a.uv.x + cc.uv.x, b.uv.x + d.uv.x) || !near(a.uv.y + cc.uv.y, b.uv.y + d.uv.y))
            return false;
    }
    if (c.a == 0) return true;
    SDL_Rect bounds{0, 0, _target->w, _target->h};
    if (!_clips.empty() && !SDL_IntersectRect(&_clips.back(), &bounds, &bounds)) return true;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &locked, &pitch) != 0) return false;
    SDL_RenderFlush(_r);  // what SDL has queued lands first
    const bool tinted = !Untinted(c);
    // The inked part in texture coordinates: texels outside it are clear and need no visit.
    const double inkU0 = static_cast<double>(t.ink.x) / t.w,
                 inkU1 = static_cast<double>(t.ink.x + t.ink.w) / t.w;
    const double inkV0 = static_cast<double>(t.ink.y) / t.h,
                 inkV1 = static_cast<double>(t.ink.y + t.ink.h) / t.h;
    for (int q = 0; q < m; q += 6) {
        const Vertex &a = v[idx[q]], &b = v[idx[q + 1]], &d = v[idx[q + 5]];
        // Place = a + s (b - a) + r (d - a); the texture coordinate follows the same s and r.
        const double ex = b.pos.x - a.pos.x, ey = b.pos.y - a.pos.y, fx = d.pos.x - a.pos.x,
                     fy = d.pos.y - a.pos.y;
        const double det = ex * fy - ey * fx;
        if (std::fabs(det) < 1e-9) continue;  // no area
        const double eu = b.uv.x - a.uv.x, ev = b.uv.y - a.uv.y, fu = d.uv.x - a.uv.x, fv = d.uv.y - a.uv.y;
        // s and r per pixel: s = (fy (x - ax) - fx (y - ay)) / det, r = (ex (y - ay) - ey (x - ax)) / det.
        const double sdx = fy / det, sdy = -fx / det, rdx = -ey / det, rdy = ex / det;
        // The part of [0,1]^2 whose texture coordinates lie in the ink, when the texture runs along the
        // quad's sides (it does for turned pictures); otherwise the whole quad.
        double s0 = 0, s1 = 1, r0 = 0, r1 = 1;
        auto narrow = [](double base, double step, double lo, double hi, double& t0, double& t1) {
            // base + step * t within [lo, hi]
            if (step == 0) return;
            double x0 = (lo - base) / step, x1 = (hi - base) / step;
            if (x0 > x1) std::swap(x0, x1);
            t0 = std::max(t0, x0 - 1e-6), t1 = std::min(t1, x1 + 1e-6);
        };
        if (ev == 0 && fu == 0) {
            narrow(a.uv.x, eu, inkU0, inkU1, s0, s1);
            narrow(a.uv.y, fv, inkV0, inkV1, r0, r1);
        } else if (eu == 0 && fv == 0) {
            narrow(a.uv.y, ev, inkV0, inkV1, s0, s1);
            narrow(a.uv.x, fu, inkU0, inkU1, r0, r1);
        }
        if (s0 >= s1 || r0 >= r1) continue;
        double ymin = 1e30, ymax = -1e30;
        for (double s : {s0, s1})
            for (double r : {r0, r1}) {
                const double y = a.pos.y + s * ey + r * fy;
                ymin = std::min(ymin, y), ymax = std::max(ymax, y);
            }
        const int yStart = std::max(bounds.y, static_cast<int>(std::floor(ymin)));
        const int yEnd = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(ymax)));
        // The texel position is linear in x: stepped in texels instead of going through s and r.
        const double du = (sdx * eu + rdx * fu) * t.w, dv = (sdx * ev + rdx * fv) * t.h;
        _spans.clear();
        int xMin = bounds.x + bounds.w, xMax = bounds.x;
        for (int y = yStart; y < yEnd; ++y) {
            const double py = y + 0.5;
            // Along the row, s and r are linear in x: keep the x where both lie in their ranges.
            double xl = bounds.x, xr = bounds.x + bounds.w;
            auto clampTo = [&](double base, double step, double lo, double hi) {
                // base + step * (x - ax) in [lo, hi]
                if (step == 0) {
                    if (base < lo || base > hi) xr = xl;
                    return;
                }
                double x0 = a.pos.x + (lo - base) / step, x1 = a.pos.x + (hi - base) / step;
                if (x0 > x1) std::swap(x0, x1);
                xl = std::max(xl, x0), xr = std::min(xr, x1);
            };
            const double sBase = sdy * (py - a.pos.y), rBase = rdy * (py - a.pos.y);
            clampTo(sBase, sdx, s0, s1);
            clampTo(rBase, rdx, r0, r1);
            // Pixels whose centres lie in the span.
            Span span{y, std::max(bounds.x, static_cast<int>(std::ceil(xl - 0.5))),
                      std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(xr - 0.5))), 0, 0};
            if (span.x0 >= span.x1) continue;
            const double px0 = span.x0 + 0.5 - a.pos.x;
            const double sp = sBase + sdx * px0, rp = rBase + rdx * px0;
            span.u = (a.uv.x + sp * eu + rp * fu) * t.w;
            span.v = (a.uv.y + sp * ev + rp * fv) * t.h;
            xMin = std::min(xMin, span.x0), xMax = std::max(xMax, span.x1);
            _spans.push_back(span);
        }
        // Column by column of a few dozen pixels, every row: a turned picture's texels are read along slanted
        // lines, and a narrow column's lines stay in the cache from one row to the next.
        constexpr int kColumn = 64;
        for (int cx = xMin; cx < xMax; cx += kColumn)
            for (const Span& span : _spans) {
                const int x0 = std::max(span.x0, cx), x1 = std::min(span.x1, cx + kColumn);
                if (x0 >= x1) continue;
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) +
                                                        span.y * _target->pitch);
                double u = span.u + (x0 - span.x0) * du, vv = span.v + (x0 - span.x0) * dv;
                for (int x = x0; x < x1; ++x, u += du, vv += dv) {
                    const int tx = std::clamp(static_cast<int>(u), 0, t.w - 1);
                    const int ty = std::clamp(static_cast<int>(vv), 0, t.h - 1);
                    const uint32_t texel = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(locked) + ty * pitch)[tx];
                    const uint32_t alpha = texel >> 24;
                    if (alpha == 0) continue;
                    // An opaque texel blends to itself untinted.
                    dst[x] = alpha == 255 && !tinted ? texel : BlendScaled(texel, dst[x], c, tinted);
                }
            }
    }
    SDL_UnlockTexture(t.texture);
    return true;
}

bool SdlRenderer::CopyAtSize(const Tex& t, const SDL_Rect& src, int x, int y, Color32 c) {
    // Blended with SDL's own arithmetic (its plain or its modulating blitter), without its per-copy setup
    // and general per-pixel loop, and only over the inked part.
    if (!t.lockable || !DirectTarget()) return false;
    const SDL_Rect part = Meet(src, t.ink);
    if (Empty(part)) return true;
    // Target (x, y) shows texel (src.x, src.y): from here on x and y are where texel (0, 0) would land.
    x -= src.x;
    y -= src.y;
    SDL_FRect inked{static_cast<float>(x + part.x), static_cast<float>(y + part.y),
                    static_cast<float>(part.w), static_cast<float>(part.h)};
    SDL_Rect r;
    if (!TargetRect(inked, r)) return true;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &locked, &pitch) != 0) return false;
    SDL_RenderFlush(_r);  // what SDL has queued lands first
    const bool tinted = !Untinted(c);
#if defined(__SSE2__)
    const __m128i mod = TintLanes(c);
#endif
    for (int row = r.y; row < r.y + r.h; ++row) {
        const uint32_t* s =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked) + (row - y) * pitch) +
            (r.x - x);
        auto* d =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + row * _target->pitch) + r.x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= r.w; i += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (AllClear(sp)) continue;
            auto* at = reinterpret_cast<__m128i*>(d + i);
            if (AllOpaque(sp)) {
                // Opaque under an opaque tint: the tinted texel itself, whatever lies below.
                if (!tinted) {
                    _mm_storeu_si128(at, sp);
                    continue;
                }
                if (c.a == 255) {
                    _mm_storeu_si128(at, _mm_packus_epi16(Div255(_mm_mullo_epi16(Lo16(sp), mod)),
                                                          Div255(_mm_mullo_epi16(Hi16(sp), mod))));
                    continue;
                }
            }
            const __m128i dp = _mm_loadu_si128(at);
            _mm_storeu_si128(at, tinted ? BlendTinted4(sp, dp, mod) : BlendPlain4(sp, dp));
        }
#endif
        if (tinted) {
            for (; i < r.w; ++i)
                if (s[i] >> 24) d[i] = BlendTinted(s[i], d[i], c);
        } else {
            for (; i < r.w; ++i) d[i] = BlendPlain(s[i], d[i]);
        }
    }
    SDL_UnlockTexture(t.texture);
    return true;
}

void SdlRenderer::FillOpaque(const SDL_FRect& dst, Color32 c) {
    SDL_Rect r;
    if (!TargetRect(dst, r)) return;
    if (DirectTarget()) {
        // SDL's 32-bit fill streams past the cache, so whatever is blended on top next is read back from
        // memory, and it turns slow when a row mixes its block and tail loops; plain stores are faster here.
        SDL_RenderFlush(_r);
        uint32_t px = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        for (int y = r.y; y < r.y + r.h; ++y)
            FillRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch) +
                        r.x,
                    r.w, px);
        return;
    }
    SyncClip();
    SDL_RenderFillRect(_r, &r);
}

bool SdlRenderer::DirectTarget() const {
    // A window surface on a 24-bit display is XRGB (RGB888): the same layout, its top byte unread.
    if (!_target || SDL_MUSTLOCK(_target)) return false;
    const Uint32 format = _target->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void SdlRenderer::PushClip(Rect r) {
    Cmd c;
    c.kind = Cmd::Push;
    c.clip = r;
    _openPushes.push_back(static_cast<int>(_cur.cmds.size()));
    _cur.cmds.push_back(c);
}

void SdlRenderer::PopClip() {
    Cmd c;
    c.kind = Cmd::Pop;
    _cur.cmds.push_back(c);
    if (!_openPushes.empty()) _openPushes.pop_back();
}

void SdlRenderer::ScrollContentAt(float screenY) {
    if (_openPushes.empty() || !(std::fabs(screenY) < kMaxCoord)) return;
    _cur.cmds[static_cast<size_t>(_openPushes.back())].scrollY = static_cast<int>(std::lround(screenY));
}

void SdlRenderer::Clip(Rect r) {
    SDL_Rect rect = PixelClip(r);
    if (!_clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rect, &_clips.back(), &out)) out = {0, 0, 0, 0};
        rect = out;
    }
    _clips.push_back(rect);
    ApplyClip();
}

void SdlRenderer::Unclip() {
    if (_clips.size() > _clipBase) _clips.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    // SDL treats an empty clip rect as "no clipping", so an empty clip is kept here instead.
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    _sdlClipStale = true;
}

void SdlRenderer::SyncClip() {
    // Each clip SDL is given is a command in its queue, run at the next flush; the copies and fills done
    // here clip by _clips themselves, so SDL hears of a clip only when it draws.
    if (!_sdlClipStale) return;
    _sdlClipStale = false;
    if (_clips.empty() || _clipEmpty)
        SDL_RenderSetClipRect(_r, nullptr);
    else
        SDL_RenderSetClipRect(_r, &_clips.back());
}

}  // namespace engine

// Fontconfig keeps its font cache for the life of the process (pango's default font map holds it); the leak
// checker of sanitized builds would report it at exit, so it is named here as expected.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
