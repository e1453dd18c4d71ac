#pragma once
// Drives the player's car through a level along the level's planned route, the way the
// self-playing game needs it: the AI driver follows the drive legs one after another and
// keeps its hands off while the level has taken the car's control away.

#include <vector>

#include "content/levels/level_file.h"
#include "content/levels/level_route.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/kits/vehicle_controller.h"

namespace eng {
class AIDriver;
}

namespace content {

class RouteDriver : public eng::Component {
public:
    // Puts a route driver for `level` on `car`; it starts driving at once.
    static RouteDriver* Attach(eng::VehicleController& car, const levels::LevelFile& level);

    void Update() override;

private:
    void BeginLeg(size_t leg);

    levels::LevelFile level_;
    std::vector<levels::DriveLeg> legs_;
    size_t leg_ = 0;
    eng::Ref<eng::AIDriver> ai_;
};

}  // namespace content
