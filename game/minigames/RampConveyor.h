#pragma once
// The clear-the-lot ramp: carries each car the gate sent ("InRamp") up the ramp onto the
// carrier deck, holds it there while the deck is loaded, then takes it down the far side into
// the removal volume. A car sent while the one before is still on the deck runs into it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
}

class RampConveyor : public eng::Component {
public:
    struct Stop {
        eng::Vector3 point;     // world position of the car's origin
        float waitSeconds = 0;  // of game time, held at this point
    };

    eng::Ref<eng::GameObject> cars;  // the queue's parent: the cars it may carry are its children
    std::vector<Stop> path;          // from the gate onwards
    float speed = 16;                // units per second of game time

    void Update() override;

    // A car is climbing or still on the deck: a car sent now would meet it.
    bool Busy() const;
    int carried() const { return static_cast<int>(riders_.size()); }

private:
    struct Rider {
        eng::Ref<eng::GameObject> car;
        size_t next = 0;   // index in `path` it is heading for
        float waited = 0;  // seconds held at the previous stop
        bool holding = false;
    };
    void Advance(Rider& r, float dt);

    std::vector<Rider> riders_;
};
