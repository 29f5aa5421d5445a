// Keyboard focus: who can be focused, the geometric choice of the next one, the focus mark and Return.
#include "engine/input/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "engine/input/EventSystem.h"
#include "engine/render/Assets.h"
#include "engine/scene/World.h"
#include "engine/ui/FocusFrame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
constexpr const char* kMarkName = "KeyFocusMark";

Selectable* SelectableOn(Node* n) {
    if (!n) return nullptr;
    for (auto& c : n->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get())) return s;
    return nullptr;
}
}  // namespace

KeyboardFocus::~KeyboardFocus() = default;

Selectable* KeyboardFocus::focused() const {
    return SelectableOn(_focused.get());
}

void KeyboardFocus::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (!on) Drop();
}

Vec2 KeyboardFocus::ScreenCentre(Selectable* s) const {
    return _input.world().WorldToScreen(s->node()->WorldRect().Center());
}

Rect KeyboardFocus::ScreenBox(Selectable* s) const {
    const Rect w = s->node()->WorldRect();
    const Vec2 a = _input.world().WorldToScreen(w.Min()), b = _input.world().WorldToScreen(w.Max());
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x, b.x), std::max(a.y, b.y)});
}

bool KeyboardFocus::IsCandidate(Selectable* s, bool strict) const {
    if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) return false;
    Node* n = s->node();
    const Rect box = n->WorldRect();
    if (box.w <= 0 || box.h <= 0) return false;
    // The press must land on this element, not on a veil, a dialog or a sibling drawn over it.
    Graphic* hit = _input.Raycast(ScreenCentre(s), strict ? nullptr : n);
    return hit && hit->node()->IsChildOf(n) &&
           SelectableOn(FindHandler<IPointerDownHandler>(hit->node())) == s;
}

std::vector<Selectable*> KeyboardFocus::Candidates() const {
    std::vector<Selectable*> out;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->activeInHierarchy()) return;
        for (auto& c : n->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && IsCandidate(s)) {
                out.push_back(s);
                break;
            }
        for (auto& ch : n->children()) walk(ch.get());
    };
    _input.world().ForEachRoot(walk);
    return out;
}

int KeyboardFocus::PickInDirection(Vec2 from, Vec2 dir, const std::vector<Vec2>& centres) {
    const float len = std::hypot(dir.x, dir.y);
    if (len <= 0) return -1;
    const Vec2 d{dir.x / len, dir.y / len};
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        const Vec2 v = centres[i] - from;
        const float along = v.x * d.x + v.y * d.y;
        const float across = std::fabs(v.x * d.y - v.y * d.x);
        if (along < 1.0f) continue;  // behind, or level with the start
        // Sideways distance counts double: the button straight ahead beats a nearer one off to the side.
        const float score = along + 2.0f * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

std::vector<int> KeyboardFocus::ReadingOrder(const std::vector<Rect>& boxes) {
    std::vector<int> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    auto cy = [&](int i) { return boxes[static_cast<size_t>(i)].Center().y; };
    auto cx = [&](int i) { return boxes[static_cast<size_t>(i)].Center().x; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cy(a) < cy(b); });
    // A row: elements whose centres lie within half the height of the row's first element.
    std::vector<int> out;
    out.reserve(order.size());
    for (size_t start = 0; start < order.size();) {
        const Rect& head = boxes[static_cast<size_t>(order[start])];
        size_t end = start + 1;
        while (end < order.size() && cy(order[end]) - head.Center().y <= head.h * 0.5f) ++end;
        std::stable_sort(order.begin() + static_cast<long>(start), order.begin() + static_cast<long>(end),
                         [&](int a, int b) { return cx(a) < cx(b); });
        out.insert(out.end(), order.begin() + static_cast<long>(start),
                   order.begin() + static_cast<long>(end));
        start = end;
    }
    return out;
}

bool KeyboardFocus::OnKey(const KeyEvent& e) {
    if (!_enabled || !e.down) return false;
    Vec2 dir;
    switch (e.key) {
        case Key::Left:
            dir = {-1, 0};
            break;
        case Key::Right:
            dir = {1, 0};
            break;
        case Key::Up:
            dir = {0, -1};
            break;
        case Key::Down:
            dir = {0, 1};
            break;
        case Key::Tab:
            break;
        case Key::Return: {
            if (e.repeat) return false;
            Selectable* s = focused();
            if (!s || !IsCandidate(s, true)) return false;
            // The click path itself, so button sounds and cool-downs apply as for a tap.
            PointerEventData d;
            d.pointerId = -2;
            d.world = &_input.world();
            d.position = d.pressPosition = ScreenCentre(s);
            Execute<IPointerClickHandler>(s->node(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            return true;
        }
        default:
            return false;
    }
    std::vector<Selectable*> all = Candidates();
    if (all.empty()) return true;
    Selectable* cur = focused();
    auto at = cur ? std::find(all.begin(), all.end(), cur) : all.end();
    if (at == all.end()) {
        // Nothing focused yet, or the focused one went away: start from the one nearest the top-left.
        Selectable* first = *std::min_element(all.begin(), all.end(), [&](Selectable* a, Selectable* b) {
            const Vec2 pa = ScreenCentre(a), pb = ScreenCentre(b);
            return std::hypot(pa.x, pa.y) < std::hypot(pb.x, pb.y);
        });
        SetFocus(first);
        return true;
    }
    if (e.key == Key::Tab) {
        std::vector<Rect> boxes;
        boxes.reserve(all.size());
        for (Selectable* s : all) boxes.push_back(ScreenBox(s));
        const std::vector<int> order = ReadingOrder(boxes);
        const int n = static_cast<int>(order.size());
        const int here = static_cast<int>(
            std::find(order.begin(), order.end(), static_cast<int>(at - all.begin())) - order.begin());
        const int next = (here + (e.shift ? n - 1 : 1)) % n;
        SetFocus(all[static_cast<size_t>(order[static_cast<size_t>(next)])]);
        return true;
    }
    std::vector<Vec2> centres;
    centres.reserve(all.size());
    for (Selectable* s : all) centres.push_back(s == cur ? Vec2{-1e9f, -1e9f} : ScreenCentre(s));
    const int pick = PickInDirection(ScreenCentre(cur), dir, centres);
    if (pick >= 0) SetFocus(all[static_cast<size_t>(pick)]);
    return true;
}

void KeyboardFocus::SetFocus(Selectable* s) {
    Selectable* old = focused();
    if (old && old != s) old->SetFocused(false);
    _focused = s ? s->node() : nullptr;
    if (s) s->SetFocused(true);
    PlaceMark();
}

float KeyboardFocus::FrameRadius(Node* target) const {
    // The ring keeps its distance from the element all round: the element's own corner radius, from the
    // outline of its picture, grown by the margin. An element with no picture gets gently rounded corners.
    float radius = frameMargin * 2;
    const Vec2 size = target->rect().size();
    // An invisible touch area often carries its look in a child of its own size (a widget's panel): the
    // ring follows that picture.
    const Image* picture = target->GetComponent<Image>();
    if (!picture || picture->sprite().empty()) {
        picture = nullptr;
        for (int i = 0; i < target->ChildCount() && !picture; ++i) {
            Node* child = target->GetChild(i);
            const Image* image = child->GetComponent<Image>();
            const Vec2 own = child->rect().size();
            if (image && !image->sprite().empty() && std::fabs(own.x - size.x) < 1 &&
                std::fabs(own.y - size.y) < 1)
                picture = image;
        }
    }
    if (picture) {
        const PictureOutline outline = Assets::SpriteOutline(picture->sprite());
        if (outline.size.x > 0) radius = OutlineCornerRadius(outline, size.x, size.y) + frameMargin;
    }
    return radius;
}

void KeyboardFocus::PlaceMark() {
    Node* target = _focused.get();
    Node* mark = _mark.get();
    if (!target) {
        if (mark) mark->SetActive(false);
        return;
    }
    if (!mark) {
        mark = target->CreateChild(kMarkName);
        mark->AddComponent<FocusFrame>();
        _mark = mark;
    } else if (mark->parent() != target) {
        mark->SetParent(target);
    }
    mark->SetAsLastSibling();  // drawn over the element and its children
    mark->rect().Stretch();
    mark->rect().SetSizeDelta({2 * frameMargin, 2 * frameMargin});
    auto* frame = mark->GetComponent<FocusFrame>();
    frame->SetColor(frameColor);
    frame->lineWidth = frameWidth;
    frame->cornerRadius = FrameRadius(target);
    mark->SetActive(true);
}

void KeyboardFocus::Drop() {
    if (Selectable* s = focused()) s->SetFocused(false);
    _focused = nullptr;
    PlaceMark();
}

void KeyboardFocus::Refresh() {
    if (!_focused.get()) return;
    if (!IsCandidate(focused())) Drop();
}

}  // namespace engine
