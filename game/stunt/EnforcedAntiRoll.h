#pragma once
// Rights the vehicle in the air so it lands on its wheels: after some air time (or when a
// righting zone asks), pitch and roll are turned towards the ground below over the time the
// vehicle needs to land.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class EnforcedAntiRoll : public eng::Component {
public:
    eng::Ref<eng::GameObject> playerCar;  // own vehicle, at start
    int groundLayer = ~0;                 // layer mask of the ground ray
    bool fixAutomatically = true;
    float airTimeRequiredForActivation = 0.5f;  // seconds
    float lastAirTime = 0, airTime = 0;         // seconds
    bool fixingRot = false;
    // The running righting's progress and its estimate of the time to land, seconds.
    float elapsedTime = 0, timeToLand = 0;

    static constexpr float kGravity = 9.81f;  // m/s²
    static constexpr float kRayLength = 100;  // metres

    void Start() override { playerCar = &gameObject(); }
    void Update() override;
    void FixRotation();

    // The shortest signed turn from `from` to `to`, degrees in [-180, 180).
    static float DeltaAngle(float from, float to);

private:
    void StartRighting();
    void StopRighting();
    eng::Routine Righting();
    eng::RoutineHandle routine_;
};
