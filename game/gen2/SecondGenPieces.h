#pragma once
// The second-generation levels' own trigger pieces and the endless road: the finish line
// (the player's arrival completes the level, a rival's first arrival loses the race), the
// fall volume, the coin, the boost button's press and release, and for the endless run the
// road that keeps rebuilding itself ahead of the car, its traffic and a traffic car that ends
// the run when the player hits it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Collider;
struct Collision;
}  // namespace eng

// A level's finish: the player's vehicle completes the level (through the level scene
// manager, or by the end cut-scene on a level that has one); a rival that gets there first
// wins the race, and the level is lost with reason `rivalReason`.
class SecondGenFinish : public eng::Component {
public:
    bool endCutscene = false;
    eng::Ref<eng::GameObject> rival;  // the multiplayer opponent's car, if any
    int rivalReason = 2;

    void OnTriggerEnter(eng::Collider& other) override;

private:
    bool reached_ = false;
};

// The fall below a level: the level is lost with `reason`.
class SecondGenFailZone : public eng::Component {
public:
    int reason = 1;
    void OnTriggerEnter(eng::Collider& other) override;
};

// A coin: the player's vehicle picks it up (the level scene manager's coin payout) and it
// disappears until its road piece comes round again.
class SecondGenCoin : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// The boost button: held down, the level scene manager's boost; let go, the boost ends.
class BoostButtonRelay : public eng::Component {
public:
    std::string buttonName = "BOOST";
    void Update() override;
};

// The endless road: equal segments laid end to end along +Z; a segment the car has left far
// behind moves to the front, with its coins back in place.
class EndlessRoad : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> segments;  // in order along the road
    float segmentLength = 100;                        // metres
    float keepBehind = 150;                           // metres behind the car before moving

    void Update() override;
};

// Traffic of the endless run: cars on the road ahead of the player, each in a lane, driving on
// at their own speed; a car the player left behind comes back further ahead.
class EndlessTraffic : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> cars;
    std::vector<float> lanes{-4, 0, 4};    // x of each lane, metres
    float minSpeed = 45, maxSpeed = 75;    // km/h
    float aheadMin = 140, aheadMax = 420;  // metres in front of the player where cars appear
    float minGap = 60;                     // metres along the road between any two cars

    void OnEnable() override;
    void FixedUpdate() override;
    // The x of the lane whose next car ahead of `from` is farthest away (the lane to take).
    float FreestLane(const eng::Vector3& from) const;
    float SpeedOf(size_t car) const { return car < speeds_.size() ? speeds_[car] : 0; }

private:
    void Place(size_t car, float z);
    std::vector<float> speeds_;  // km/h
    bool placed_ = false;
};

// A car of the endless traffic: hitting it ends the run (once).
class TrafficCar : public eng::Component {
public:
    int reason = 1;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
