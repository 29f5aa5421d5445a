// Easing curves: map linear progress 0..1 to eased progress (Back curves overshoot outside 0..1).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};

float EaseValue(Ease ease, float t);
// "OutBack" -> Ease::OutBack; false when the name is unknown.
bool EaseFromName(const char* name, Ease& out);

}  // namespace engine
