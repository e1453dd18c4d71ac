#pragma once
// An animation player on an object: named states, each a clip of keyframe tracks (local
// position, rotation as Euler angles, scale) over a length in seconds, linearly
// interpolated, looping or not. Triggers move it between states; layers play states on top
// of each other (a later layer's tracks override an earlier one's). It writes the transforms
// in the Animate phase, so a moving platform's animation really moves the platform and
// whatever is parented to it.
//
// A player enters `defaultState` when it is enabled with no state playing. Disabling it
// drops its state unless `keepStateOnDisable` (so a platform whose player is enabled later
// starts its animation from the beginning).

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

struct Keyframe {
    float time = 0;  // seconds into the state
    Vector3 value;   // metres, degrees or scale factors, by track
};

enum class TrackProperty { Position, Rotation, Scale };

struct AnimationTrack {
    std::string
        path;  // the child it drives, as Transform::Find takes it; empty: the player's object
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;        // in time order
    mutable Ref<GameObject> resolved;  // the target found last time (checked before use)
    // The value at `time`: held before the first and after the last key.
    Vector3 Sample(float time) const;
};

struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::string next;  // when a non-looping state ends: the state entered (empty: hold the end)
    std::vector<AnimationTrack> tracks;

    AnimationState& Position(std::vector<Keyframe> keys, std::string path = {});
    AnimationState& Rotation(std::vector<Keyframe> keys, std::string path = {});
    AnimationState& Scale(std::vector<Keyframe> keys, std::string path = {});
};

class AnimationPlayer : public Component, public Animated {
public:
    float speed = 1;        // playback speed; 0 freezes, 2 plays twice as fast
    bool unscaled = false;  // true: real time (runs while the game is frozen)
    bool keepStateOnDisable = false;
    std::string defaultState;

    AnimationState& AddState(std::string name, float length, bool loop = false);
    const AnimationState* FindState(std::string_view name) const;
    // `trigger` moves layer 0's (or `layer`'s) state `from` (empty: any state) to `to`,
    // blending over `fadeSeconds` (0: a cut).
    void AddTransition(std::string trigger, std::string to, std::string from = {}, int layer = 0,
                       float fadeSeconds = 0);

    // Plays `state` on `layer` from `normalizedTime` × its length (restarting it if it plays).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // Blends from what `layer` plays now into `state` over `seconds` (positions lerped,
    // rotations slerped); a state already playing or fading in is left alone.
    void CrossFade(std::string_view state, float seconds, int layer = 0);
    // Blending into the current state on `layer` still.
    bool isFading(int layer = 0) const;
    // Sets a trigger; it stays set until a transition from the current state uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The state playing on `layer` (empty when none), its length and its time as a fraction
    // of the length (past 1 for a looping state that went round).
    const std::string& currentState(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const {
        return currentState(layer) == name;
    }
    float currentLength(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    float time(int layer = 0) const;  // seconds into the current state

    // Writes the current pose to the transforms now (the frame does it after moving on).
    void Sample();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AnimateStep(float gameDt, float realDt) override;

private:
    struct Layer {
        int state = -1;  // index in states_
        float time = 0;  // seconds into it
        int from = -1;   // the state faded out of, while fading
        float fromTime = 0;
        float fade = 0;   // seconds the blend takes
        float faded = 0;  // seconds of it done
    };
    struct Transition {
        std::string trigger, to, from;
        int layer;
        float fade;
    };
    struct Written {
        Transform* target;
        TrackProperty property;
        Vector3 value;
    };
    void SampleState(const AnimationState& s, float time, std::vector<Written>& out);
    std::vector<Written> fromPose_, toPose_;  // kept between frames: no allocation per frame
    int IndexOf(std::string_view name) const;
    void Enter(int layer, int state, float time, float fade = 0);
    Transform* Resolve(const AnimationTrack& track);

    std::deque<AnimationState> states_;  // stable addresses for callers that keep a reference
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<Layer> layers_;
};

}  // namespace eng
