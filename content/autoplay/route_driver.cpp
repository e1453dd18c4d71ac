#include "content/autoplay/route_driver.h"

#include "content/levels/level_route.h"
#include "engine/core/game_object.h"
#include "engine/kits/ai_driver.h"

namespace content {

RouteDriver* RouteDriver::Attach(eng::VehicleController& car, const levels::LevelFile& level) {
    auto* driver = car.gameObject().AddComponent<RouteDriver>();
    driver->level_ = level;
    driver->legs_ = levels::PlanDriveLegs(level);
    driver->BeginLeg(0);
    return driver;
}

// For now the legs run as one chained route: every waypoint of every leg in order.
void RouteDriver::BeginLeg(size_t leg) {
    leg_ = leg;
    auto* ai = gameObject().AddComponent<eng::AIDriver>();
    for (size_t i = leg; i < legs_.size(); ++i) {
        ai->waypoints.insert(ai->waypoints.end(), legs_[i].points.begin(), legs_[i].points.end());
        ai->waypointSpeeds.insert(ai->waypointSpeeds.end(), legs_[i].speeds.begin(), legs_[i].speeds.end());
    }
    ai->targetSpeed = 90;
    ai->Restart();
    ai_ = ai;
}

void RouteDriver::Update() {}

}  // namespace content
