#pragma once
// The lane runner's car: its speed (up to the booster's cap while the booster runs), the lane
// requests it hears from the input, the wheels' spin, the sideways grip, and what a traffic
// hit costs (a hit from the budget, and a third of the speed when it runs into one from behind).

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace eng

enum class LaneSwitching { NONE = 0, LEFT = 1, RIGHT = 2 };

class PlayerControl : public eng::Component {
public:
    bool isLoadTruck = false;  // riding a lifter truck: hits do not cost the budget
    eng::Ref<eng::Rigidbody> this_rb;
    eng::Ref<eng::GameObject> chassis, animator;  // not used by the game
    std::vector<eng::Ref<eng::GameObject>> wheels;
    float topSpeed = 30;                        // units per second: the cap now
    float topSpeedDuringBoost = 45;             // the cap while the booster runs
    float initialTopSpeed = 0;                  // the cap without the booster (topSpeed at start)
    float currentSpeed = 0;                     // units per second
    float acceleration = 6, deceleration = 12;  // units per second, per second
    float speedToDropAfterHit = 10;
    bool isHit = false;
    float steeringAngle = 10, laneSwitchingSpeed = 0;  // not used by the game
    bool isSwitchingLane = false;                      // not used by the game
    int laneToGoIn = 0;                                // not used by the game
    float trafficHitForce = 10;                        // not used by the game
    eng::Ref<eng::AudioSource> audioPlayer;
    eng::AudioClipPtr clip, Hit;                             // lane change, traffic hit
    LaneSwitching laneSwitching = LaneSwitching::NONE;       // the last lane request
    eng::Quaternion steerRot = eng::Quaternion::identity();  // not used by the game
    bool switchingLeft = false, switchingRight = false;      // not used by the game
    float avoidFrequentCollisionTime = -1;      // seconds before the next back-hit slowdown
    float backCollisionTime = -1;               // not used by the game
    bool isChangingLane = false;                // not used by the game
    float laneDelta = 0.5f, laneDelta2 = 0.1f;  // not used by the game
    float sideAcc = 180;                        // kept in backupSideAcc
    float sideAcc2 = 40;                        // constant sideways acceleration
    float forwardAcc = 20;                      // not used by the game
    float backupSideAcc = -1;
    float grip = 16;                      // sideways damping, per second
    int forwardDirectionOnLane = 1;       // +1 faces the road's forward axis
    float rotCoeff = 0.01f;               // how much sideways speed turns the car
    eng::Ref<eng::GameObject> playerRef;  // not used by the game
    eng::Vector3 prevVel;

    static constexpr float kHitCooldown = 0.2f;  // seconds between two back-hit slowdowns

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    void UpdateSpeed(float dt);
    void Steer(float dt);
};
