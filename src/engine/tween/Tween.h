// Value animation on nodes: anchored or world moves, scale, fade, rotation, Catmull-Rom paths, delays, eases,
// loops and callbacks. Tweens run in World::Update from engine::Time's frame time; a tween whose node is
// deleted stops silently. The start value is taken when the tween starts (after its delay).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/scene/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class Graphic;
struct TweenState;

// Handle to a running tween; copyable, and harmless once the tween has ended.
class Tweener {
  public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<TweenState> s) : _s(std::move(s)) {}
    Tweener& SetEase(Ease ease);
    Tweener& SetDelay(float seconds);
    // loops < 0: forever. yoyo: every second loop runs backwards.
    Tweener& SetLoops(int loops, bool yoyo = false);
    Tweener& OnComplete(std::function<void()> fn);
    Tweener& OnUpdate(std::function<void()> fn);
    // Stops the tween; with complete, it jumps to its end value and runs its completion callback first.
    void Kill(bool complete = false);
    bool IsActive() const;
    float Duration() const;

  private:
    std::shared_ptr<TweenState> _s;
};

class Tween {
  public:
    static Tweener AnchorPos(Node* node, Vec2 to, float duration);
    static Tweener AnchorPosX(Node* node, float to, float duration);
    static Tweener AnchorPosY(Node* node, float to, float duration);
    static Tweener WorldPos(Node* node, Vec2 to, float duration);
    static Tweener Scale(Node* node, Vec2 to, float duration);
    static Tweener Scale(Node* node, float to, float duration) { return Scale(node, Vec2{to, to}, duration); }
    static Tweener Rotate(Node* node, float degrees, float duration);
    // Alpha of the node's CanvasGroup when it has one, else of its Graphic's colour.
    static Tweener Fade(Node* node, float alpha, float duration);
    static Tweener ColorTo(Graphic* graphic, Color to, float duration);
    // Through the waypoints, starting at the current position, along a Catmull-Rom curve at even speed.
    // anchored: waypoints are anchored positions; otherwise world positions.
    static Tweener Path(Node* node, std::vector<Vec2> waypoints, float duration, bool anchored = true);
    // A float from -> to handed to setter each frame (target: optional node whose deletion ends it).
    static Tweener Value(float from, float to, float duration, std::function<void(float)> setter,
                         Node* target = nullptr);
    static Tweener DelayedCall(float delay, std::function<void()> fn, Node* target = nullptr);

    // Kills every tween on the node; returns how many.
    static int Kill(Node* node, bool complete = false);
    static bool IsTweening(Node* node);
};

// Catmull-Rom point on the curve through pts (ends doubled), t in 0..1 over the whole curve.
Vec2 CatmullRom(const std::vector<Vec2>& pts, float t);

class TweenManager {
  public:
    static TweenManager& Instance();
    void Update(float dt);
    void Add(std::shared_ptr<TweenState> s);
    void KillAll(bool complete = false);
    int Count() const;
    int KillTarget(const Node* node, bool complete);
    bool HasTarget(const Node* node) const;

  private:
    std::vector<std::shared_ptr<TweenState>> _tweens;
};

}  // namespace engine
