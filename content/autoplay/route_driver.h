#pragma once
// Drives the player's car (or motorbike) through a level along the level's planned route, as a
// player would:
// the AI driver follows one drive leg at a time. A leg that ends on a moving platform stops on
// its deck and holds the brakes while the platform carries the car; the next leg starts when
// the platform has arrived. While the level has taken the car's control away (the countdown,
// the finish) it keeps its hands off. When the game puts the car back (a checkpoint, the reset
// button) it takes the route up again from the waypoint nearest the car.

#include <functional>
#include <optional>
#include <vector>

#include "content/levels/level_file.h"
#include "content/levels/level_route.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/driven_vehicle.h"
#include "engine/kits/vehicle_controller.h"

namespace content {

class RouteDriver : public eng::Component {
public:
    // Presses the game's reset (back to the last checkpoint) when the car is stuck or on its
    // roof, as a player would; off in the level checks, where a level that needs it fails.
    bool allowResets = true;
    float stuckSeconds = 8;   // of game time without reaching a waypoint before a reset
    float upsideSeconds = 2;  // of game time on the roof or side before a reset
    // Metres before the finish driven at full throttle (and on past it), as a player racing
    // for the line would; 0: the planned speeds and a stop at the end. Set by Attach.
    float flatOutFor = 0;
    // The reset the driver presses; empty: the stunt level's (back to the last checkpoint).
    std::function<void()> pressReset;

    // Puts a route driver for `level` on `car`; it starts driving at once.
    static RouteDriver* Attach(eng::VehicleController& car, const levels::LevelFile& level,
                               float flatOutFor = 0);
    // The same on whatever vehicle `vehicle` carries (a car or a motorbike).
    static RouteDriver* Attach(eng::GameObject& vehicle, const levels::LevelFile& level,
                               float flatOutFor = 0);

    size_t leg() const { return leg_; }
    size_t legCount() const { return legs_.size(); }
    bool riding() const { return phase_ == Phase::Riding; }
    bool finished() const { return phase_ == Phase::Finished; }
    int replans() const { return replans_; }
    int resets() const { return resets_; }
    eng::AIDriver* ai() const { return ai_.get(); }

    void FixedUpdate() override;

private:
    enum class Phase { Driving, Riding, Finished };

    // Drives leg `leg` from its waypoint `from` on.
    void DriveFrom(size_t leg, size_t from);
    // Back on the route at the waypoint nearest the car (after the game moved it).
    void Replan(const eng::Vector3& at);
    void Ride(const eng::DrivenVehicle& car);
    bool PlatformArrived();
    void WatchForStuck(const eng::DrivenVehicle& car, float dt);

    std::vector<levels::DriveLeg> legs_;
    std::optional<eng::Vector3> finish_;                 // the level's last goal
    std::vector<levels::MovingPlatformDesc> platforms_;  // leg i ends on platforms_[i]
    size_t leg_ = 0;
    size_t legStart_ = 0;  // index in the leg's points of the AI driver's first waypoint
    Phase phase_ = Phase::Driving;
    eng::Ref<eng::AIDriver> ai_;
    eng::Ref<eng::GameObject> deck_;  // of the platform the car rides on
    eng::Vector3 lastPosition_;
    bool seen_ = false;
    int lastWaypoint_ = -1;
    float sinceProgress_ = 0;  // seconds of game time
    float upsideTime_ = 0;     // seconds of game time
    int replans_ = 0;
    int resets_ = 0;
};

}  // namespace content
