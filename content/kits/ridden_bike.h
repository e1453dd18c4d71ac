#pragma once
// A motorbike with its rider: the figure sits on the bike's rider mount at scale 0.8, plays
// "ride", and a BikeAnimation2 on the bike pins its hands and feet to the grips and pegs,
// throws it off on a head-on hit and puts it back after the rest.

#include "engine/anim/figure.h"
#include "engine/kits/motorbike.h"

class BikeAnimation2;

namespace kits {

struct RiddenBike {
    eng::Motorbike* bike = nullptr;
    eng::Figure* rider = nullptr;
    BikeAnimation2* animation = nullptr;
};

RiddenBike MakeRiddenBike(eng::World& world, const eng::MotorbikeDesc& bike,
                          const eng::FigureDesc& rider, const eng::Vector3& position,
                          const eng::Quaternion& rotation);

// A rider for an existing bike (the open world puts a copy of the hero's rider on the bike it
// enters): made under the bike's rider mount, wired to a BikeAnimation2 on the bike.
RiddenBike MountRider(eng::World& world, eng::Motorbike& bike, const eng::FigureDesc& rider);

}  // namespace kits
