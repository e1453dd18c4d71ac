/*
 * Drives a hero's rigidbody through a small state machine. The setters only store wishes;
 * FixedUpdate spends them on the next physics step, where it probes the ground, picks a transition
 * for the current state and writes the body's velocity. Update then reads the state and horizontal
 * speed to choose a clip and changes nothing in the motion. Gravity goes with the state, off for
 * take-off and flight and on otherwise, so each transition has to keep the two in step. MakeHero
 * assembles the body, capsule and figure that the controller relies on.
 */
#include "engine/kits/hero_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng {

// Only lengths above 1 are scaled down, so a half-pushed stick keeps its half speed while a
// diagonal (1, 1) becomes about (0.71, 0.71). A zero move never reaches the division.
void HeroController::SetMove(Vector2 move, bool run) {
    float m = std::sqrt(move.x * move.x + move.y * move.y);
    move_ = m > 1 ? move * (1 / m) : move;
    run_ = run;
}

void HeroController::SetVertical(float upDown) {
    vertical_ = std::clamp(upDown, -1.0f, 1.0f);
}

// The request waits as a flag until the next FixedUpdate, since frames and physics steps don't
// line up; several calls before that step count as one jump.
void HeroController::Jump() {
    jumpQueued_ = true;
}

void HeroController::ToggleFly() {
    flyQueued_ = true;
}

Rigidbody* HeroController::rigid() const {
    return GetComponent<Rigidbody>();
}

Figure* HeroController::figure() const {
    return gameObject().GetComponentInChildren<Figure>(true);
}

float HeroController::horizontalSpeed() const {
    Rigidbody* rb = rigid();
    if (!rb) return 0;
    Vector3 v = rb->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

void HeroController::Awake() {
    if (auto* c = GetComponent<CapsuleCollider>()) radius_ = c->radius;
}

// Keeps only the yaw, so the capsule stands upright whatever rotation is given. Gravity is
// switched back on because the hero may have been flying. Grounded is assumed here; the next
// FixedUpdate turns it into Airborne if the probe finds no ground to stand on.
void HeroController::Teleport(const Vector3& position, const Quaternion& rotation) {
    transform().SetPositionAndRotation(position, Quaternion::Euler(0, rotation.eulerAngles().y, 0));
    if (Rigidbody* rb = rigid()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetUseGravity(true);
    }
    state_ = HeroState::Grounded;
    stateTime_ = 0;
    jumpQueued_ = flyQueued_ = false;
}

// The distance is measured from the feet: rays start radius_ + 0.05 above them, and that much is
// taken off again. With a radius of 0.3 and a groundSnap of 0.25 each ray is 0.6 long, and a hit
// at 0.40 gives a gap of 0.05. With no hit it returns false, an upright normal and a gap equal to
// groundSnap.
bool HeroController::ProbeGround(Vector3* normal, float* distance) const {
    // A few rays round the foot of the capsule: a ledge under one side still holds the hero.
    const Vector3 base = transform().position() + Vector3::up() * (radius_ + 0.05f);
    const float reach = radius_ + 0.05f + groundSnap;
    const int mask = LayerMask::kDefaultRaycastLayers;
    bool any = false;
    float best = reach;
    Vector3 n{0, 1, 0};
    const Vector3 offsets[] = {{0, 0, 0},
                               {radius_ * 0.6f, 0, 0},
                               {-radius_ * 0.6f, 0, 0},
                               {0, 0, radius_ * 0.6f},
                               {0, 0, -radius_ * 0.6f}};
    for (const Vector3& o : offsets) {
        auto hit = Physics::Raycast(base + o, Vector3::down(), reach, mask,
                                    QueryTriggerInteraction::Ignore);
        // The rays start inside the hero's own capsule, so a hit on its own body must not count as
        // ground.
        if (!hit || hit->rigidbody == rigid()) continue;
        if (hit->distance < best || !any) {
            best = hit->distance;
            n = hit->normal;
        }
        any = true;
        if (o == offsets[0]) break;  // ground under the middle: the ring is not needed
    }
    if (normal) *normal = n;
    if (distance) *distance = best - (radius_ + 0.05f);
    return any;
}

Vector3 HeroController::WorldMove() const {
    Quaternion view = Quaternion::Euler(0, viewYaw, 0);
    return view * Vector3(move_.x, 0, move_.y);
}

void HeroController::Face(const Vector3& direction, float dt) {
    Vector3 d(direction.x, 0, direction.z);
    // With no direction to look along, the hero keeps its last facing.
    if (d.sqrMagnitude() < 1e-4f) return;
    Quaternion want = Quaternion::LookRotation(d.normalized());
    transform().SetRotation(
        Quaternion::RotateTowards(transform().rotation(), want, turnSpeed * dt));
}

void HeroController::FixedUpdate() {
    Rigidbody* rb = rigid();
    if (!rb) return;
    const float dt = 0.02f;
    const float g = std::fabs(Physics::gravity().y);
    stateTime_ += dt;
    if (!canControl) {
        move_ = {};
        vertical_ = 0;
        jumpQueued_ = flyQueued_ = false;
    }
    Vector3 normal;
    float gap = 0;
    const bool ground = ProbeGround(&normal, &gap);
    const bool standable = ground && normal.y >= std::cos(maxSlope * kDeg2Rad);
    Vector3 v = rb->velocity();
    const Vector3 move = WorldMove();
    const bool fly = flyQueued_;
    const bool jump = jumpQueued_;
    // Both requests are spent on this step whatever the state, so a jump pressed in mid-air is
    // forgotten rather than saved for the landing.
    flyQueued_ = jumpQueued_ = false;
    auto enter = [&](HeroState s) {
        state_ = s;
        stateTime_ = 0;
    };

    switch (state_) {
        case HeroState::Grounded: {
            if (!standable) {
                enter(HeroState::Airborne);
                break;
            }
            groundNormal_ = normal;
            if (fly) {
                enter(HeroState::TakingOff);
                rb->SetUseGravity(false);
                break;
            }
            const float top = run_ ? runSpeed : walkSpeed;
            Vector3 want = move * top;
            // Along the slope, at the same pace.
            Vector3 along = want - normal * Vector3::Dot(want, normal);
            // Projecting onto the slope shortens the vector, so it is stretched back: 6 m/s
            // straight up a 45 degree slope shrinks to 4.24 and is restored to 6.
            if (along.sqrMagnitude() > 1e-6f) along = along.normalized() * want.magnitude();
            if (jump) {
                // The launch speed that gravity uses up exactly at jumpHeight: with g at 9.81 and
                // 1.3 m it is about 5.05 m/s. It replaces any climb the slope gave.
                along.y = std::sqrt(2 * g * jumpHeight);
                rb->SetVelocity(along);
                enter(HeroState::Airborne);
                break;
            }
            // Pressed to the ground over crests; a hop at a step down stays on its feet.
            along.y -= gap > 0.02f ? std::min(gap / dt, 3.0f) : 0.0f;
            rb->SetVelocity(along);
            Face(want, dt);
            break;
        }
        case HeroState::Airborne:
        case HeroState::Landing: {
            Vector3 want = move * (run_ ? runSpeed : std::max(walkSpeed, 3.0f));
            Vector3 h(v.x, 0, v.z);
            // Air control is an acceleration of 8 m/s², or 0.16 m/s a step; the vertical speed is
            // left to gravity.
            h = Vector3::MoveTowards(h, Vector3(want.x, 0, want.z), 8 * dt);
            rb->SetVelocity({h.x, v.y, h.z});
            Face(want, dt);
            if (fly && state_ == HeroState::Airborne) {
                enter(HeroState::Flying);
                rb->SetUseGravity(false);
                break;
            }
            // Just after a jump the ground is still within the probe's reach, so the hero must
            // have stopped rising and spent a tenth of a second in this state before it can stand
            // again.
            if (standable && v.y <= 0.1f && stateTime_ > 0.1f && gap < 0.08f) {
                groundNormal_ = normal;
                enter(HeroState::Grounded);
            }
            break;
        }
        case HeroState::TakingOff: {
            rb->SetVelocity({v.x * 0.9f, takeOffSpeed, v.z * 0.9f});
            if (stateTime_ >= takeOffTime) enter(HeroState::Flying);
            break;
        }
        case HeroState::Flying: {
            if (fly) {
                enter(HeroState::Landing);
                rb->SetUseGravity(true);
                break;
            }
            Vector3 want = move * flySpeed + Vector3::up() * (vertical_ * climbSpeed);
            // Speeds up and brakes at 20 m/s², so reaching 14 m/s from rest takes 0.7 s, and
            // letting go of the stick slows to a hover.
            rb->SetVelocity(Vector3::MoveTowards(v, want, 20 * dt));
            Face(move, dt);
            // Descending onto the ground lands.
            if (vertical_ < -0.1f && standable && gap < 0.1f) {
                rb->SetUseGravity(true);
                groundNormal_ = normal;
                enter(HeroState::Grounded);
            }
            break;
        }
    }
}

void HeroController::Update() {
    Figure* fig = figure();
    AnimationPlayer* anim = fig ? fig->animation() : nullptr;
    if (!anim || !anim->isActiveAndEnabled()) return;
    const float h = horizontalSpeed();
    const char* want = "idle";
    switch (state_) {
        case HeroState::Grounded:
            // With the default speeds the run clip starts at (1.75 + 6) / 2 = 3.875 m/s.
            want = h < 0.3f ? "idle" : h < (walkSpeed + runSpeed) * 0.5f ? "walk" : "run";
            break;
        case HeroState::Airborne:
        case HeroState::Landing:
            want = "jump";
            break;
        case HeroState::TakingOff:
            want = "hover";
            break;
        case HeroState::Flying:
            want = h > 3 ? "fly" : "hover";
            break;
    }
    anim->CrossFade(want, 0.2f);
}

HeroController* MakeHero(World& w, FigureDesc look, const Vector3& position,
                         const Quaternion& rotation) {
    auto* root = w.Create(look.name + "_Hero");
    root->SetLayer(look.layer);
    root->tag = "Player";
    root->transform().SetPositionAndRotation(position, rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(std::max(look.mass, 1.0f));
    rb->SetConstraints(kFreezeRotation);
    auto* cap = root->AddComponent<CapsuleCollider>();
    cap->radius = 0.3f * (look.build == FigureBuild::Heavy ? 1.2f : 1.0f);
    // A capsule can't be shorter than its two round ends. Its centre sits at half the height,
    // which puts the transform at the feet, where ProbeGround expects it.
    cap->height = std::max(look.height, 2 * cap->radius);
    cap->center = {0, cap->height * 0.5f, 0};
    // The body turns only as the controller turns it: its mass may sit at the capsule's middle,
    // where the body is the capsule alone (no compound to walk on every contact test).
    rb->SetCenterOfMass(cap->center);
    look.ragdoll = false;
    MakeFigure(w, look, &root->transform());
    // Added last, so the capsule is already there when Awake reads its radius.
    return root->AddComponent<HeroController>();
}

}  // namespace eng
