/*
 * Maps progress, clamped to 0..1, to an eased fraction by one closed formula per curve. The Out
 * curves are their In curves mirrored, and the InOut ones join both at half time and half height.
 */
#include "engine/anim/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot: about 10 % past the end
// Each half of this curve is drawn at half height, so it needs a larger constant: 2.595 overshoots
// by about 20 %, which halves to the usual 10 %.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            }
            // u runs from -1 to 0, so the second half settles from above: 0.5 * (0 + 2) = 1 at t =
            // 1.
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
    }
    return t;
}

}  // namespace eng
