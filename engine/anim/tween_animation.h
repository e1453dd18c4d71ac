#pragma once
// A tween set up on an object in the scene (a platform that slides, a sign that grows), which
// scene events can restart: the volume at a mountain pass restarts the slide each time the
// car drives through.

#include <functional>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

enum class TweenAnimationType {
    Move,         // world position
    LocalMove,    // local position
    Scale,        // local scale
    LocalRotate,  // local rotation, as Euler angles in degrees
};

class TweenAnimation : public Component {
public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    Vector3 endValue;    // metres, scale factors or degrees, by type
    float duration = 1;  // seconds
    float delay = 0;     // seconds
    Ease ease = Tween::kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;  // endValue is an offset from where the object starts
    bool isFrom = false;      // plays from endValue back to where the object is
    bool autoPlay = true;     // plays when the scene starts
    bool unscaled = false;    // true: real time
    std::vector<std::function<void()>> onComplete;

    // Back to the start and plays again (creating the tween on first use).
    void Restart();
    void Play();
    void Pause();
    void Kill();
    const TweenPtr& tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Create();
    TweenPtr tween_;
};

}  // namespace eng
