// TextMeasure on pango: one font-map context of its own and a cache of measured requests.
#include "engine/render/TextMeasure.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/TextLayout.h"

namespace engine {

namespace {
// Answers size requests from one process-wide cache and lays a text out only when its key is new.
// The pango context is made on the first miss and reused until the state is destroyed, while each
// layout is released once measured.
struct MeasureState {
    PangoContext* context = nullptr;
    std::unordered_map<std::string, TextSize> cache;
    ~MeasureState() {
        if (context) g_object_unref(context);
    }
};
MeasureState& State() {
    static MeasureState s;
    return s;
}
}  // namespace

TextSize TextMeasure::Measure(const TextRequest& rq) {
    MeasureState& s = State();
    std::string key = TextRequestKey(rq);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (!s.context) s.context = NewTextContext();
    PangoLayout* layout = NewTextLayout(s.context, rq);
    const TextLayoutBox box = MeasureTextLayout(layout, rq);
    g_object_unref(layout);
    // Takes the text's own width, not box.width: a text 80 wide wrapped at 200 measures 80.
    TextSize size{std::max(0, box.logical.width), box.height};
    // A full cache is emptied whole before the insert; no single entries are evicted.
    if (s.cache.size() >= kMaxCached) s.cache.clear();
    s.cache.emplace(std::move(key), size);
    return size;
}

// Drops the sizes but keeps the context for the next miss.
void TextMeasure::ClearCache() {
    State().cache.clear();
}

size_t TextMeasure::CachedCount() {
    return State().cache.size();
}

}  // namespace engine
