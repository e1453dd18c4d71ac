#pragma once
// The run-wide full-screen overlay that hides abrupt changes (a teleport back to a
// checkpoint, a vehicle swap): fade to opaque, change things while covered, fade back.
// It sits on an image under a canvas; the canvas survives scene loads and is drawn over
// everything else.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {
class Image;
}

class ScreenFader : public eng::Component {
public:
    static inline eng::Ref<ScreenFader> Instance;  // the single live fader
    eng::Ref<eng::Image> _image;                   // the overlay; only its alpha is animated

    // Canvas draw order that keeps the overlay above every other canvas.
    static constexpr int kOverlaySortingOrder = 30000;

    void Awake() override;

    // Alpha 0 is clear, 1 opaque; `duration` in seconds of game time.
    void DoFade(float from, float to, float duration, std::function<void()> onEnd = {},
                bool disableFaderOnEnd = false);
    void FadeIn(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
    void FadeOut(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
    // Cover over half of `duration`, hold `inBwDelay` more seconds of real time, run
    // `inBwAction`, reveal over the other half, then `onEnd`.
    void FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction,
                   std::function<void()> onEnd);
    eng::Routine FadeInOutCoroutine(float duration, float inBwDelay,
                                    std::function<void()> inBwAction, std::function<void()> onEnd);
    void DisableImage();
};
