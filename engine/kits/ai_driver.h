#pragma once
// Drives the vehicle on its object (the car kit's VehicleController or the motorbike kit's
// Motorbike) along waypoints: steers at the next one, holds the speed planned for it and
// slows for tight corners ahead. Ramps and loops are driven
// like any other stretch; give their waypoints the entry speed they need (waypointSpeeds)
// or a targetSpeed high enough. Used by the level validator and the autoplay mode.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class DrivenVehicle;
class GameObject;

class AIDriver : public Component {
public:
    std::vector<Vector3> waypoints;                // world positions, in driving order
    std::vector<Ref<GameObject>> waypointObjects;  // markers instead (read every step), if set
    std::vector<float> waypointSpeeds;             // km/h to hold towards each waypoint; 0: plan it
    float targetSpeed = 80;                        // km/h on straights
    float cornerGrip = 0.9f;                       // lateral g the planner allows in flat corners
    float brakingDecel = 6;                        // m/s² the planner expects from the brakes
    float waypointRadius = 6;    // metres: a waypoint counts as reached this close
    float steerGain = 1.6f;      // steer input per radian of heading error
    bool loop = false;           // after the last waypoint, go on with the first
    bool stopAtEnd = true;       // brake to a stop after the last waypoint
    bool resetWhenStuck = true;  // put the car back on the track when upside down or stuck
    bool coasting = false;       // neither throttle nor brake: something else sets the speed

    // Back to the first waypoint and driving.
    void Restart();
    // Lets go of the car (inputs to the player again).
    void Stop();

    bool driving() const { return driving_; }
    bool finished() const { return finished_; }
    int currentWaypoint() const { return index_; }
    int waypointCount() const;
    int laps() const { return laps_; }
    int resets() const { return resets_; }
    // The speed (km/h) the driver aims for towards waypoint i, after planning.
    float PlannedSpeed(int i) const;

    void Start() override;
    void FixedUpdate() override;

private:
    Vector3 Waypoint(int i) const;
    void Plan();
    void Recover(const DrivenVehicle& vehicle);
    std::vector<float> planned_;  // km/h per waypoint
    int index_ = 0;
    int laps_ = 0;
    int resets_ = 0;
    bool driving_ = true;
    bool finished_ = false;
    float stuckTime_ = 0;    // seconds slow while trying to move
    float upsideTime_ = 0;   // seconds on the roof or side
    float reverseTime_ = 0;  // seconds left of backing out
    int lastReached_ = -1;
    int backouts_ = 0;  // since the last reset
};

}  // namespace eng
