#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased fraction that starts at 0 and
// ends at 1 (the "back" curves overshoot on the way).

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// `t` is clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace eng
