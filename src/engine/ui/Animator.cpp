// Keyframe sampling and state playback.
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Plays keyframed states on a node and its children: each Update advances the clock by frame time
// times speed and writes the tracks' sampled values to their targets. Play switches state, rewinds
// the clock and applies the first pose at once; Start uses it for the default state. An empty
// _current means that nothing plays, and both a vanished state and the end of a non-looping one
// are expressed that way. Sampling relies on keys sorted by time.
float AnimTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const AnimKey& a = keys[i - 1];
            const AnimKey& b = keys[i];
            float span = b.time - a.time;
            // Keys (0, 0) and (2, 10) give 2.5 at t = 0.5. The span test guards the division.
            return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
        }
    return keys.back().value;
}

bool Animator::Play(const std::string& name) {
    auto it = states.find(name);
    if (it == states.end()) {
        Log::Error("Animator on " + node()->GetPath() + ": no state \"" + name + "\"");
        return false;
    }
    _current = name;
    _time = 0;
    Apply(it->second, 0);
    return true;
}

void Animator::Start() {
    // A state already started through Play is not replaced by the default.
    if (_current.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (_current.empty()) return;
    auto it = states.find(_current);
    if (it == states.end()) {
        _current.clear();
        return;
    }
    const AnimState& s = it->second;
    _time += Time::deltaTime() * speed;
    if (s.loop) {
        // Only the sampled time wraps: with a duration of 2, a clock of 5 samples at 1, while
        // stateTime() goes on growing.
        Apply(s, s.duration > 0 ? std::fmod(_time, s.duration) : 0);
        return;
    }
    if (_time < s.duration) {
        Apply(s, _time);
        return;
    }
    // A frame seldom lands on the end exactly, so the final pose is applied explicitly.
    Apply(s, s.duration);
    std::string finished = _current;
    // Copied because a handler may change the states map, which s points into.
    std::string next = s.next;
    // Cleared before the signal so that a handler can call Play; the check afterwards then leaves
    // its choice in place instead of starting next.
    _current.clear();
    onStateFinished.Invoke(finished);
    if (_current.empty() && !next.empty()) Play(next);
}

void Animator::Apply(const AnimState& s, float t) {
    for (const AnimTrack& tr : s.tracks) {
        Node* target = tr.path.empty() ? node() : node()->Find(tr.path);
        // A path that finds no node skips just this track. It is looked up at each call, so a
        // child added later is picked up.
        if (!target) continue;
        float v = tr.Sample(t);
        RectTransform& r = target->rect();
        switch (tr.property) {
            case AnimProperty::PosX:
                r.SetAnchoredPosition({v, r.anchoredPosition().y});
                break;
            case AnimProperty::PosY:
                r.SetAnchoredPosition({r.anchoredPosition().x, v});
                break;
            case AnimProperty::ScaleX:
                r.SetLocalScale(Vec2{v, r.localScale().y});
                break;
            case AnimProperty::ScaleY:
                r.SetLocalScale(Vec2{r.localScale().x, v});
                break;
            case AnimProperty::Rotation:
                r.SetRotation(v);
                break;
            case AnimProperty::Alpha:
                if (auto* g = target->GetComponent<CanvasGroup>())
                    g->SetAlpha(v);
                else if (auto* gr = target->GetComponent<Graphic>()) {
                    Color c = gr->color();
                    c.a = v;
                    gr->SetColor(c);
                }
                break;
        }
    }
}

}  // namespace engine
