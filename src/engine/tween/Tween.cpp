// Tween state, the tween list and the factory functions for node properties.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Runs timed changes of values. A factory packs reading the start value and writing the eased one
// into closures of a shared TweenState; the manager's list and the returned Tweener both own that
// state, so settings can still change while it runs. Each Update adds the frame time, waits out
// the delay, captures the start value once and applies eased progress until the loops are used up,
// when Finish writes the end value and runs the completion callback. The killed flag marks a tween
// as ended, and Update later drops flagged entries. The closures hold raw node pointers, so
// TargetGone must be checked before they run.
struct TweenState {
    std::weak_ptr<void> token;  // the target's life token; empty when the tween has no target
    bool hasTarget = false;
    const Node* target = nullptr;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    bool yoyo = false;
    bool started = false, killed = false;
    std::function<void()> capture;     // reads the start value
    std::function<void(float)> apply;  // eased progress -> property
    std::function<void()> onComplete, onUpdate;

    // An empty token also counts as expired, so hasTarget has to be tested first; without it a
    // tween that has no target would end on its first update.
    bool TargetGone() const { return hasTarget && token.expired(); }
    void Start() {
        // Reached from both Update and Finish. A second capture would take an already moved value
        // as the start.
        if (started) return;
        started = true;
        if (capture) capture();
    }
    void Finish(bool runCallback) {
        if (killed) return;
        // A tween completed during its delay has captured nothing yet, and apply would work from
        // an unset start value.
        Start();
        // An even number of yoyo loops ends where it began: 2 loops finish at 0, 3 loops at 1. An
        // endless tween that is completed by hand goes to 1.
        bool backAtStart = yoyo && loops > 0 && loops % 2 == 0;
        if (apply) apply(backAtStart ? 0.0f : 1.0f);
        // Set before the callback runs, so a Kill or Finish made from inside it returns at once
        // and the handle already reports the tween as inactive.
        killed = true;
        if (runCallback && onComplete) {
            // Moved into a local so that the running function stays alive even if the callback
            // sets a new onComplete through a handle.
            auto fn = std::move(onComplete);
            fn();
        }
    }
};

// ---------------------------------------------------------------- Tweener

Tweener& Tweener::SetEase(Ease ease) {
    // A handle without a state, which factories return for a null node, turns the setters into
    // no-ops, so a call chain needs no check.
    if (_s) _s->ease = ease;
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    if (_s) _s->delay = std::max(0.0f, seconds);
    return *this;
}
Tweener& Tweener::SetLoops(int loops, bool yoyo) {
    if (_s) {
        // Update treats only a positive count as finite, so 0 would otherwise loop forever.
        _s->loops = loops == 0 ? 1 : loops;
        _s->yoyo = yoyo;
    }
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
    if (_s) _s->onComplete = std::move(fn);
    return *this;
}
Tweener& Tweener::OnUpdate(std::function<void()> fn) {
    if (_s) _s->onUpdate = std::move(fn);
    return *this;
}
void Tweener::Kill(bool complete) {
    if (!_s || _s->killed) return;
    // With the target gone the end value cannot be written, so the completion callback is skipped
    // as well and the tween is only flagged.
    if (complete && !_s->TargetGone()) _s->Finish(true);
    _s->killed = true;
}
bool Tweener::IsActive() const {
    return _s && !_s->killed && !_s->TargetGone();
}
float Tweener::Duration() const {
    return _s ? _s->duration : 0.0f;
}

// ---------------------------------------------------------------- manager

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(std::shared_ptr<TweenState> s) {
    _tweens.push_back(std::move(s));
}

void TweenManager::Update(float dt) {
    // Callbacks may start or kill tweens: walk a copy, then drop what ended.
    std::vector<std::shared_ptr<TweenState>> list = _tweens;
    for (auto& s : list) {
        // A callback earlier in this same pass may have killed an entry that the copy still holds.
        // Tweens added by callbacks are not in the copy and first advance on the next Update.
        if (s->killed) continue;
        if (s->TargetGone()) {
            s->killed = true;
            continue;
        }
        // Elapsed time includes the delay, so the part of a frame that passes the delay is not
        // lost: with a delay of 0.5 and 0.6 elapsed, the tween starts 0.1 seconds in.
        s->elapsed += dt;
        if (s->elapsed < s->delay) continue;
        s->Start();
        float run = s->elapsed - s->delay;
        // Progress is counted in loops. A zero duration makes it infinite, so a tween with a
        // finite loop count finishes on its first update after the delay; DelayedCall relies on
        // this.
        float t = s->duration > 0 ? run / s->duration : std::numeric_limits<float>::infinity();
        if (s->loops > 0 && t >= static_cast<float>(s->loops)) {
            // The last step goes through Finish alone, so onUpdate is not called for it.
            s->Finish(true);
            continue;
        }
        float loopIndex = std::floor(t);
        float local = t - loopIndex;
        // Odd loops run backwards. With a duration of 2 and a run of 2.5, t is 1.25, the loop
        // index 1 and local 0.25, which becomes 0.75. The ease is applied after the flip, so the
        // way back retraces the same curve.
        if (s->yoyo && static_cast<long>(loopIndex) % 2 == 1) local = 1.0f - local;
        if (s->apply) s->apply(EaseValue(s->ease, local));
        if (s->onUpdate) s->onUpdate();
    }
    // Works on the member list, not the copy, so tweens added by callbacks during the walk are
    // kept.
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](auto& s) { return s->killed; }),
                  _tweens.end());
}

void TweenManager::KillAll(bool complete) {
    // The list is taken out first, so tweens started by completion callbacks land in the emptied
    // member and survive this call.
    auto list = std::move(_tweens);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    _tweens.clear();
    for (auto& s : list) {
        if (complete && !s->TargetGone()) s->Finish(true);
        s->killed = true;
    }
}

int TweenManager::Count() const {
    int n = 0;
    // A tween whose target has gone still counts until the next Update flags it, unlike in
    // HasTarget.
    for (auto& s : _tweens) n += s->killed ? 0 : 1;
    return n;
}

// The address alone does not identify a node, since a new one may reuse the place of a deleted
// one; the token test rules out tweens of the old node. A null node matches the tweens made
// without a target.
int TweenManager::KillTarget(const Node* node, bool complete) {
    int n = 0;
    if (!complete) {
        // Only flags change, no callback runs: the list cannot change under the walk, so it is not copied.
        for (auto& s : _tweens)
            if (!s->killed && s->target == node && !s->TargetGone()) {
                s->killed = true;
                ++n;
            }
        return n;
    }
    // Finishing runs completion callbacks, which may start or kill tweens: walk a copy.
    auto list = _tweens;
    // Entries killed by an earlier callback are skipped and not counted, and tweens the callbacks
    // start on the node keep running.
    for (auto& s : list)
        if (!s->killed && s->target == node && !s->TargetGone()) {
            if (complete) s->Finish(true);
            s->killed = true;
            ++n;
        }
    return n;
}

bool TweenManager::HasTarget(const Node* node) const {
    for (auto& s : _tweens)
        if (!s->killed && s->target == node && !s->TargetGone()) return true;
    return false;
}

// ---------------------------------------------------------------- factories

namespace {
std::shared_ptr<TweenState> Make(const Node* target, float duration) {
    auto s = std::make_shared<TweenState>();
    if (target) {
        s->hasTarget = true;
        s->target = target;
        s->token = target->LifeToken();
    }
    s->duration = std::max(0.0f, duration);
    return s;
}

Tweener Launch(std::shared_ptr<TweenState> s) {
    // Nothing is read from the node here, so setters chained on the returned handle take effect
    // before the first update.
    TweenManager::Instance().Add(s);
    return Tweener(std::move(s));
}

// A Vec2 property tween from its start value to `to`.
Tweener Vec2Tween(Node* node, float duration, std::function<Vec2()> get, std::function<void(Vec2)> set,
                  Vec2 to) {
    if (!node) return {};
    auto s = Make(node, duration);
    // Both closures share this box: capture fills it when the tween starts, and apply reads it on
    // later steps.
    auto from = std::make_shared<Vec2>();
    s->capture = [from, get] { *from = get(); };
    s->apply = [from, set, to](float e) { set(Lerp(*from, to, e)); };
    return Launch(s);
}
}  // namespace

Tweener Tween::AnchorPos(Node* node, Vec2 to, float duration) {
    return Vec2Tween(
        node, duration, [node] { return node->rect().anchoredPosition(); },
        [node](Vec2 v) { node->rect().SetAnchoredPosition(v); }, to);
}

Tweener Tween::AnchorPosX(Node* node, float to, float duration) {
    if (!node) return {};
    auto s = Make(node, duration);
    auto from = std::make_shared<float>();
    s->capture = [from, node] { *from = node->rect().anchoredPosition().x; };
    s->apply = [from, node, to](float e) {
        // The other axis is read afresh at each step, so an X and a Y tween can run on one node
        // without undoing each other.
        node->rect().SetAnchoredPosition({Lerp(*from, to, e), node->rect().anchoredPosition().y});
    };
    return Launch(s);
}

Tweener Tween::AnchorPosY(Node* node, float to, float duration) {
    if (!node) return {};
    auto s = Make(node, duration);
    auto from = std::make_shared<float>();
    s->capture = [from, node] { *from = node->rect().anchoredPosition().y; };
    s->apply = [from, node, to](float e) {
        node->rect().SetAnchoredPosition({node->rect().anchoredPosition().x, Lerp(*from, to, e)});
    };
    return Launch(s);
}

Tweener Tween::WorldPos(Node* node, Vec2 to, float duration) {
    return Vec2Tween(
        node, duration, [node] { return node->WorldPosition(); },
        [node](Vec2 v) { node->SetWorldPosition(v); }, to);
}

Tweener Tween::Scale(Node* node, Vec2 to, float duration) {
    return Vec2Tween(
        node, duration, [node] { return node->rect().localScale(); },
        [node](Vec2 v) { node->rect().SetLocalScale(v); }, to);
}

Tweener Tween::Rotate(Node* node, float degrees, float duration) {
    if (!node) return {};
    auto s = Make(node, duration);
    auto from = std::make_shared<float>();
    s->capture = [from, node] { *from = node->rect().rotation(); };
    s->apply = [from, node, degrees](float e) { node->rect().SetRotation(Lerp(*from, degrees, e)); };
    return Launch(s);
}

Tweener Tween::Fade(Node* node, float alpha, float duration) {
    if (!node) return {};
    auto s = Make(node, duration);
    auto from = std::make_shared<float>();
    // With neither component the start stays 0 and apply writes nothing, yet the tween still runs
    // its time and completes.
    s->capture = [from, node] {
        if (auto* g = node->GetComponent<CanvasGroup>())
            *from = g->alpha();
        else if (auto* gr = node->GetComponent<Graphic>())
            *from = gr->color().a;
    };
    s->apply = [from, node, alpha](float e) {
        float a = Lerp(*from, alpha, e);
        // Looked up at each step, so a group added midway takes over the fade from then on.
        if (auto* g = node->GetComponent<CanvasGroup>())
            g->SetAlpha(a);
        else if (auto* gr = node->GetComponent<Graphic>()) {
            Color c = gr->color();
            c.a = a;
            gr->SetColor(c);
        }
    };
    return Launch(s);
}

Tweener Tween::ColorTo(Graphic* graphic, Color to, float duration) {
    // The node supplies the life token and is what Tween::Kill matches, so a graphic without a
    // node gets an empty handle.
    if (!graphic || !graphic->node()) return {};
    auto s = Make(graphic->node(), duration);
    auto from = std::make_shared<Color>();
    s->capture = [from, graphic] { *from = graphic->color(); };
    s->apply = [from, graphic, to](float e) {
        graphic->SetColor(Color(Lerp(from->r, to.r, e), Lerp(from->g, to.g, e), Lerp(from->b, to.b, e),
                                Lerp(from->a, to.a, e)));
    };
    return Launch(s);
}

Vec2 CatmullRom(const std::vector<Vec2>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    int segments = static_cast<int>(pts.size()) - 1;
    // Whole part is the segment, fraction the place in it: 4 points make 3 segments, and t = 0.5
    // gives f = 1.5, halfway between pts[1] and pts[2].
    float f = std::clamp(t, 0.0f, 1.0f) * segments;
    // At t = 1 the index would be one past the last segment; the limit keeps it there with u = 1.
    int i = std::min(static_cast<int>(f), segments - 1);
    float u = f - i;
    Vec2 p0 = pts[std::max(i - 1, 0)], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, segments)];
    float u2 = u * u, u3 = u2 * u;
    // The polynomial sums to twice the point, hence the half. At u = 0 it gives p1 and at u = 1
    // exactly p2, so the curve passes through the points.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Tweener Tween::Path(Node* node, std::vector<Vec2> waypoints, float duration, bool anchored) {
    if (!node || waypoints.empty()) return {};
    auto s = Make(node, duration);
    struct PathData {
        std::vector<Vec2> pts;
        std::vector<float> lengths;  // cumulative arc length at each sample
    };
    auto data = std::make_shared<PathData>();
    constexpr int kSamples = 64;
    // The current position is put before the waypoints when the tween starts, so even a single
    // waypoint makes a curve of two points.
    s->capture = [data, node, waypoints, anchored] {
        data->pts.clear();
        data->pts.push_back(anchored ? node->rect().anchoredPosition() : node->WorldPosition());
        data->pts.insert(data->pts.end(), waypoints.begin(), waypoints.end());
        // Starts at 0 and never falls, which the binary search in apply needs; 64 samples give 65
        // entries.
        data->lengths.assign(1, 0.0f);
        Vec2 prev = data->pts[0];
        for (int k = 1; k <= kSamples; ++k) {
            Vec2 p = CatmullRom(data->pts, static_cast<float>(k) / kSamples);
            data->lengths.push_back(data->lengths.back() + (p - prev).Length());
            prev = p;
        }
    };
    s->apply = [data, node, anchored](float e) {
        // Even speed: find the curve parameter whose arc length is e of the whole.
        float total = data->lengths.back();
        float param = e;
        // At or beyond the ends, and on a path without length, e goes straight through. CatmullRom
        // clamps it, so an overshooting ease stops at the path's ends.
        if (total > 0 && e > 0 && e < 1) {
            float want = e * total;
            auto it = std::lower_bound(data->lengths.begin(), data->lengths.end(), want);
            // Keeps k - 1 a valid index.
            int k = std::max(1, static_cast<int>(it - data->lengths.begin()));
            float l0 = data->lengths[k - 1], l1 = data->lengths[k];
            float frac = l1 > l0 ? (want - l0) / (l1 - l0) : 0.0f;
            // A length halfway between samples 16 and 17 gives k = 17 and frac = 0.5, so param is
            // 16.5 / 64, about 0.258.
            param = (k - 1 + frac) / kSamples;
        }
        Vec2 p = CatmullRom(data->pts, param);
        if (anchored)
            node->rect().SetAnchoredPosition(p);
        else
            node->SetWorldPosition(p);
    };
    // Replaces the default OutQuad, which would undo the even speed; SetEase can still choose
    // another.
    s->ease = Ease::Linear;
    return Launch(s);
}

Tweener Tween::Value(float from, float to, float duration, std::function<void(float)> setter, Node* target) {
    auto s = Make(target, duration);
    // There is no capture, as the start is fixed by the caller. The setter must hold a function,
    // because it is called untested.
    s->apply = [from, to, setter = std::move(setter)](float e) { setter(Lerp(from, to, e)); };
    return Launch(s);
}

Tweener Tween::DelayedCall(float delay, std::function<void()> fn, Node* target) {
    // Without duration or apply, the tween is only its delay and its callback. A delay of 0 fires
    // on a later Update, not inside this call; Kill drops the callback, or runs it early when
    // asked to complete.
    auto s = Make(target, 0.0f);
    s->delay = std::max(0.0f, delay);
    s->onComplete = std::move(fn);
    s->ease = Ease::Linear;
    return Launch(s);
}

int Tween::Kill(Node* node, bool complete) {
    return TweenManager::Instance().KillTarget(node, complete);
}
bool Tween::IsTweening(Node* node) {
    return TweenManager::Instance().HasTarget(node);
}

}  // namespace engine
