#pragma once
// One of the lane runner's spawners (traffic, pickups, ramp trucks, lifter trucks): while its
// object is shown it puts one of its templates in a random free lane, a fixed distance ahead
// of the car, every few seconds. The feature cycle shows and hides the spawners.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"

class LaneSpawner : public eng::Component {
public:
    std::vector<eng::Template> templates;
    std::vector<float> lanes{-3.5f, 0, 3.5f};  // world x of each lane
    float interval = 2;                        // seconds of game time between two spawns
    float ahead = 140;                         // units ahead of the car
    float clearance = 18;  // units along the lane that must be free of anything spawned
    float height = 0;      // world y of what is spawned
    // Per lane, the pace of what is spawned there (units per second); empty: the template's.
    // Traffic of one lane keeps one pace, so it never runs into itself.
    std::vector<float> laneSpeeds;
    // Lanes left open where something is spawned: a wall across the road cannot be passed.
    int openLanes = 1;

    // Everything any spawner has put on the road and is still there.
    static inline std::vector<eng::Ref<eng::GameObject>> spawned;

    void OnEnable() override;
    void Update() override;

    // Puts one template now; false when every lane is taken there.
    bool SpawnOne();

private:
    float untilNext_ = 0;
};
