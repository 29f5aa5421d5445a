// Animator: plays named states defined in templates. A state has a duration, a loop flag, an optional next
// state and tracks of keyframes (position, scale, alpha, rotation) on the node or a child path. When a non-
// looping state ends, onStateFinished(name) is raised and the next state (if any) starts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {

enum class AnimProperty { PosX, PosY, ScaleX, ScaleY, Alpha, Rotation };

struct AnimKey {
    float time = 0;
    float value = 0;
};

struct AnimTrack {
    std::string path;  // relative child path; "" is the animator's node
    AnimProperty property = AnimProperty::PosX;
    std::vector<AnimKey> keys;  // sorted by time; linear between keys, held outside
    float Sample(float t) const;
};

struct AnimState {
    float duration = 0;
    bool loop = false;
    std::string next;
    std::vector<AnimTrack> tracks;
};

class Animator : public ComponentOf<Animator> {
  public:
    std::map<std::string, AnimState> states;
    std::string defaultState;  // played on Start when set
    float speed = 1.0f;
    Signal<const std::string&> onStateFinished;

    // Plays a state from its start; false (and an error log) when there is no such state.
    bool Play(const std::string& name);
    void Stop() { _current.clear(); }
    bool IsPlaying() const { return !_current.empty(); }
    const std::string& currentState() const { return _current; }
    float stateTime() const { return _time; }

    void Start() override;
    void Update() override;

  private:
    void Apply(const AnimState& s, float t);
    std::string _current;
    float _time = 0;
};

}  // namespace engine
