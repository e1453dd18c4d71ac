#pragma once
// The self-contained pieces of the mountain-climb layouts: platforms that slide along one
// axis when restarted (DoMove, DoMoveY), volumes that restart a tween and fire scene actions
// when the player passes (Moving_Object), a volume that reveals an object
// (PlaneEnableDisable), a ramp that flips up (RampFlip), the pitch leveller of the player's
// vehicle (playerSmoothRotationHandler) and the car radio (RadioHandler). Each reacts to the
// vehicle tagged "Player".

#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class AudioSource;
class Button;
class TweenAnimation;
}  // namespace eng

// The world axis a DoMove slides along.
enum class Axis { X = 0, Y = 1, Z = 2 };
enum class TriggerType { Enter = 0, Exit = 1 };

// Slides its object along one world axis. With isFrom it starts `value` away along the axis
// and DoRestart brings it back; without, DoRestart puts it back where it started and moves
// the axis coordinate to `value` (a world coordinate, not an offset).
class DoMove : public eng::Component {
public:
    Axis axis = Axis::X;
    float value = 0;     // metres
    float duration = 1;  // seconds of game time
    bool isFrom = false;
    eng::Vector3 initialPosition;

    void Awake() override;
    void DoRestart();
};

// DoMove on the vertical axis only.
class DoMoveY : public eng::Component {
public:
    float yValue = 0;
    float duration = 1;
    bool isFrom = false;
    eng::Vector3 initialPosition;

    void Awake() override;
    void DoRestart();
};

// A volume that, when the player's vehicle enters it (or leaves it, with Exit), restarts its
// tween and runs its scene actions.
class Moving_Object : public eng::Component {
public:
    TriggerType triggerType = TriggerType::Enter;
    eng::Ref<eng::TweenAnimation> obj;  // optional
    std::vector<std::function<void()>> onTriggerEvent;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    void Fire(eng::Collider& other);
};

// Shows `Plane` when the player's vehicle (the touching part, or the vehicle it belongs to)
// enters the volume; nothing hides it again.
class PlaneEnableDisable : public eng::Component {
public:
    eng::Ref<eng::GameObject> Plane;

    void OnTriggerEnter(eng::Collider& other) override;
};

// Flips its ramp up when the player's vehicle enters: the first child's animation player
// plays its state "Ramp".
class RampFlip : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// Eases a moderate pitch (between 5 and 20 degrees) of the player's vehicle back to level.
class playerSmoothRotationHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;
    eng::Vector3 angles;  // recorded at start

    void Start() override;
    void Update() override;

    // Whether a local pitch (degrees, 0..360) is one the leveller eases.
    static bool Eases(float pitch) { return pitch > 5 && pitch < 20; }
};

// The car radio: each press of its button, and each time it is shown, plays one of its songs
// picked at random, in place of what was playing.
class RadioHandler : public eng::Component {
public:
    eng::Ref<eng::Button> RadioOn_Btn;
    eng::Ref<eng::AudioSource> Radio_AudioSource;
    std::vector<eng::AudioClipPtr> Radio_AudioClips;

    void OnEnable() override;
    void Start() override;
    void RadioOn();
};
