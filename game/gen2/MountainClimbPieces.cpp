/*
 * Small independent scene pieces that move platforms, react to the player's vehicle passing, level
 * its pitch and play its radio. The trigger volumes share one test, RootIsPlayer, to tell the
 * vehicle from other bodies. DoMove and DoMoveY note their place in Awake and wait there until
 * something calls DoRestart, which starts a tween. The leveller works every frame, and the radio
 * plays when enabled or when its button is pressed.
 */
#include "game/gen2/MountainClimbPieces.h"

#include "engine/anim/animation_player.h"
#include "engine/anim/tween_animation.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/core/GameManager.h"

namespace {

// Colliders sit on the vehicle's parts, so the tag is read at the top of the hierarchy. A vehicle
// parented under another object would not be recognised.
bool RootIsPlayer(eng::Collider& other) {
    return other.gameObject().transform().root().gameObject().CompareTag("Player");
}

float Coordinate(const eng::Vector3& v, Axis axis) {
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
}

eng::Vector3 Offset(Axis axis, float by) {
    return axis == Axis::X   ? eng::Vector3{by, 0, 0}
           : axis == Axis::Y ? eng::Vector3{0, by, 0}
                             : eng::Vector3{0, 0, by};
}

// The cast goes by number, so Axis must keep the same values as eng::Axis. `to` is the end
// coordinate, not a distance.
void Slide(eng::Transform& t, Axis axis, float to, float duration) {
    eng::tweens::MoveAxis(t, static_cast<eng::Axis>(axis), to, duration);
}

}  // namespace

void DoMove::Awake() {
    // Noted before the shift, as DoRestart needs the unshifted place. With y = 10 and value = -4,
    // an isFrom object waits at 6 and later slides to 10.
    initialPosition = transform().position();
    if (isFrom) transform().SetPosition(initialPosition + Offset(axis, value));
}

void DoMove::DoRestart() {
    if (isFrom) {
        Slide(transform(), axis, Coordinate(initialPosition, axis), duration);
        return;
    }
    // Jumps back first, so each restart runs the whole way. From x = 3 with value = 8 it slides
    // from 3 to 8, not to 11.
    transform().SetPosition(initialPosition);
    Slide(transform(), axis, value, duration);
}

void DoMoveY::Awake() {
    initialPosition = transform().position();
    if (isFrom) transform().SetPosition(initialPosition + eng::Vector3{0, yValue, 0});
}

// Works as DoMove::DoRestart does: with isFrom it returns to the noted height, otherwise yValue is
// the height to reach.
void DoMoveY::DoRestart() {
    if (isFrom) {
        Slide(transform(), Axis::Y, initialPosition.y, duration);
        return;
    }
    transform().SetPosition(initialPosition);
    Slide(transform(), Axis::Y, yValue, duration);
}

void Moving_Object::OnTriggerEnter(eng::Collider& other) {
    if (triggerType == TriggerType::Enter) Fire(other);
}

void Moving_Object::OnTriggerExit(eng::Collider& other) {
    if (triggerType == TriggerType::Exit) Fire(other);
}

// Runs for each collider of the vehicle that fires the trigger, so the actions must bear being
// repeated.
void Moving_Object::Fire(eng::Collider& other) {
    if (!RootIsPlayer(other)) return;
    if (obj) obj->Restart();
    // A copy: an action may change this volume's list.
    auto actions = onTriggerEvent;
    for (auto& action : actions)
        if (action) action();
}

void PlaneEnableDisable::OnTriggerEnter(eng::Collider& other) {
    // Our vehicles touch with the colliders of their parts, so the part or the vehicle it
    // belongs to carries the tag.
    const bool player = other.gameObject().CompareTag("Player") || RootIsPlayer(other);
    if (player && Plane) Plane->SetActive(true);
}

void RampFlip::OnTriggerEnter(eng::Collider& other) {
    // GetChild(0) needs a child, so a ramp without one is left alone.
    if (!RootIsPlayer(other) || transform().childCount() == 0) return;
    if (auto* anim = transform().GetChild(0).gameObject().GetComponent<eng::AnimationPlayer>()) {
        anim->SetEnabled(true);
        anim->Play("Ramp");
    }
}

void playerSmoothRotationHandler::Start() {
    player = world().FindWithTag("Player");
    if (player) angles = player->transform().eulerAngles();
}

void playerSmoothRotationHandler::Update() {
    // The vehicle is put in play after the scene started (and another may replace it): the
    // leveller looks for the player's vehicle again whenever it has none in play.
    if (!player || !player->activeInHierarchy()) player = world().FindWithTag("Player");
    if (!player) return;
    eng::Transform& t = player->transform();
    const float pitch = t.localEulerAngles().x;
    // Only a pitch above 5 and below 20 passes. A tilt the other way reads as, say, 350 and is
    // left alone.
    if (!Eases(pitch)) return;
    const eng::Vector3 e = t.eulerAngles();
    const eng::Quaternion level = eng::Quaternion::Euler(0, e.y, e.z);
    // Turns by the frame time as a fraction of what is left: at 0.02 s a pitch of 15 drops by
    // about 0.3. Yaw and roll are kept, and the easing stops once the pitch reaches 5.
    t.SetRotation(eng::Quaternion::Slerp(t.rotation(), level, engine().clock().deltaTime()));
    GameManager::CustomDebugLog("caliing");
}

void RadioHandler::Start() {
    if (RadioOn_Btn) {
        // The listener holds a handle and tests it, so a press after the radio is gone does
        // nothing.
        eng::Ref<RadioHandler> self(this);
        RadioOn_Btn->onClick.AddListener([self] {
            if (self) self->RadioOn();
        });
    }
}

void RadioHandler::OnEnable() {
    RadioOn();
}

void RadioHandler::RadioOn() {
    // An empty list must return here, as there would be no index to pick. The pick ignores the
    // current song, so the same one may start again.
    if (!Radio_AudioSource || Radio_AudioClips.empty()) return;
    const int i = engine().random().Range(0, static_cast<int>(Radio_AudioClips.size()));
    Radio_AudioSource->Stop();
    Radio_AudioSource->clip = Radio_AudioClips[static_cast<size_t>(i)];
    Radio_AudioSource->Play();
}
