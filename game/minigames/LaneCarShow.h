#pragma once
// What the lane runner's car shows of its power-ups: the magnet (with its pull zone) while the
// magnet runs, the flame while the booster runs; and the end of a lifter-truck ride, after
// which hits cost the budget again.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class LaneCarShow : public eng::Component {
public:
    eng::Ref<eng::GameObject> magnet, boosterFlame;

    void Update() override;
};
