#pragma once
// The third-person hero: a capsule body that walks, runs and jumps on the ground (following
// slopes up to `maxSlope`, sliding off steeper ones), takes off, hovers, flies and lands. Its
// figure (a child) plays the matching clips. Moves are given relative to a view direction
// (the camera's yaw), as a player's stick means them.
//
//   eng::HeroController* hero = eng::MakeHero(world, eng::HeroLook(0), spawn, facing);
//   hero->SetMove({0, 1}, /*run=*/false);   // walk ahead
//   hero->Jump();  hero->ToggleFly();  hero->SetVertical(1);  // climb while flying

#include "engine/anim/figure.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Rigidbody;
class World;

enum class HeroState { Grounded, Airborne, TakingOff, Flying, Landing };

class HeroController : public Component {
public:
    // --- settings ---
    float walkSpeed = 1.75f;   // m/s
    float runSpeed = 6;        // m/s
    float jumpHeight = 1.3f;   // metres the feet rise
    float flySpeed = 14;       // m/s at full stick while flying
    float climbSpeed = 5;      // m/s up or down while flying
    float takeOffTime = 0.5f;  // seconds of the take-off climb
    float takeOffSpeed = 4;    // m/s upwards during it
    float turnSpeed = 600;     // degrees per second the hero turns to where it goes
    float maxSlope = 45;       // degrees: steeper ground is not stood on
    float groundSnap = 0.25f;  // metres below the feet that still count as standing

    // --- control (set every frame by HeroInput or by code) ---
    // x right, y ahead, relative to `viewYaw`; length up to 1.
    void SetMove(Vector2 move, bool run);
    void SetVertical(float upDown);  // flying: +1 climbs, -1 descends
    void Jump();                     // on the ground: jumps; flying: nothing
    void ToggleFly();                // take off, or land when flying
    float viewYaw = 0;               // degrees: the direction "ahead" means (camera yaw)
    bool canControl = true;

    // --- state ---
    HeroState state() const { return state_; }
    bool isGrounded() const { return state_ == HeroState::Grounded; }
    bool isFlying() const { return state_ == HeroState::Flying || state_ == HeroState::TakingOff; }
    Vector3 groundNormal() const { return groundNormal_; }
    float horizontalSpeed() const;  // m/s
    Rigidbody* rigid() const;
    Figure* figure() const;
    // Puts the hero at a pose, standing, at rest.
    void Teleport(const Vector3& position, const Quaternion& rotation);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool ProbeGround(Vector3* normal, float* distance) const;
    Vector3 WorldMove() const;
    void Face(const Vector3& direction, float dt);
    HeroState state_ = HeroState::Grounded;
    Vector2 move_;
    bool run_ = false;
    float vertical_ = 0;
    bool jumpQueued_ = false, flyQueued_ = false;
    float stateTime_ = 0;
    Vector3 groundNormal_{0, 1, 0};
    float radius_ = 0.3f;
};

// A hero with its capsule body and figure. `look` picks the figure (HeroLook(i) for the six
// heroes); its ragdoll is left out (the hero's capsule is its body).
HeroController* MakeHero(World& world, FigureDesc look, const Vector3& position,
                         const Quaternion& rotation);

}  // namespace eng
