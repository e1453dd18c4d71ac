/*
 * Runs the lane runner's car on two clocks. Each frame picks the speed cap and records the lane
 * request; each physics step spins the wheels, moves currentSpeed towards the cap and applies the
 * sideways force and heading. Nothing here pushes the car along the road: currentSpeed is just a
 * number that this code keeps. Traffic collisions draw on the hit budget held by
 * GameplayController and can fail the run.
 */
#include "game/minigames/PlayerControl.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/gen2/Helpernew.h"
#include "game/menus/MenuCommon.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/InputManager.h"

void PlayerControl::Start() {
    this_rb = gameObject().GetComponent<eng::Rigidbody>();
    auto* holder = world().Create(gameObject().name + "_audioSource", &transform());
    auto* source = holder->AddComponent<eng::AudioSource>();
    source->clip = clip;
    source->playOnAwake = false;
    audioPlayer = source;
    // Saved before the first Update, which overwrites topSpeed on each frame.
    initialTopSpeed = topSpeed;
    backupSideAcc = sideAcc;
}

void PlayerControl::Update() {
    GameplayController* c = GameplayController::Instance.get();
    if (c) menus::SetText(c->HitCount, std::to_string(c->hit));
    // Chosen afresh each frame, so the end of a boost needs no event. With the default values a
    // car at 45 then brakes at 12 per second and is back at 30 after 1.25 seconds.
    topSpeed = c && c->IsBoosterActive() ? topSpeedDuringBoost : initialTopSpeed;
    InputManager* input = InputManager::Instance.get();
    if (input && input->left) {
        if (audioPlayer) audioPlayer->Play();
        laneSwitching = LaneSwitching::LEFT;
    } else if (input && input->right) {
        if (audioPlayer) audioPlayer->Play();
        laneSwitching = LaneSwitching::RIGHT;
    }
    if (avoidFrequentCollisionTime > 0) avoidFrequentCollisionTime -= eng::Time::deltaTime();
}

void PlayerControl::FixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime();
    for (auto& wheel : wheels)
        if (wheel) wheel->transform().Rotate({currentSpeed * dt * 50, 0, 0});
    UpdateSpeed(dt);
    Steer(dt);
}

// Speed changes in whole steps of dt times the rate, so it can pass the cap by up to one step and
// then hover around it.
void PlayerControl::UpdateSpeed(float dt) {
    if (!isHit) {
        if (currentSpeed < topSpeed)
            currentSpeed += dt * acceleration;
        else if (currentSpeed > topSpeed)
            currentSpeed -= dt * deceleration;
    } else if (currentSpeed > speedToDropAfterHit) {
        currentSpeed -= dt * deceleration;
    } else if (currentSpeed > 0) {
        isHit = false;
    }
}

void PlayerControl::Steer(float dt) {
    if (!this_rb) return;
    eng::Vector3 v = this_rb->velocity();
    // VelocityChange adds the value straight to the velocity, hence the scaling by dt here. With
    // the defaults the push of 40 and the damping of 16 * v.x balance at v.x = -2.5.
    this_rb->AddForce({dt * -sideAcc2 - dt * (v.x * grip), 0, 0}, eng::ForceMode::VelocityChange);
    v = this_rb->velocity();
    // The fixed forward part keeps the vector from being zero. At v.x = -2.5 the sideways part is
    // -0.025 against 1, a turn of about 1.4 degrees.
    eng::Vector3 facing{v.x * rotCoeff, 0, static_cast<float>(forwardDirectionOnLane)};
    this_rb->MoveRotation(eng::Quaternion::LookRotation(facing.normalized()));
    prevVel = this_rb->velocity();
}

void PlayerControl::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    // The tag is read from the root, so touching a child part of a traffic vehicle counts too.
    if (!collision.gameObject->transform().root().gameObject().CompareTag("Traffic")) return;
    if (audioPlayer && Hit) audioPlayer->PlayOneShot(Hit);
    GameplayController* c = GameplayController::Instance.get();
    // During a boost or a jump the hit is heard but costs neither budget nor speed.
    if (!c || c->IsBoosterActive() || c->Jump) return;
    if (!isLoadTruck) {
        c->hit -= 1;
        // A budget of 0 still lets the car run; it is the next hit that fails it. The reset keeps
        // a negative count off the screen.
        if (c->hit < 0) {
            c->hit = 0;
            c->Failed();
        }
    }
    // The cooldown guards the slowdown alone, as the budget was charged above. It restarts on a
    // contact from whichever side, not just from behind.
    if (avoidFrequentCollisionTime > 0) return;
    avoidFrequentCollisionTime = kHitCooldown;
    if (!collision.contacts.empty() &&
        Helpernew::FindCollisionDirection(collision.contacts.front().normal) ==
            CollisionDirection::BACK)
        currentSpeed /= 3;
}
