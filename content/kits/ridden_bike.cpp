/*
 * Makes the bike first and then seats a figure on it, so a new bike and an existing one share the
 * same mounting step.
 */
#include "content/kits/ridden_bike.h"

#include "game/superhero/BikeAnimation2.h"

namespace kits {

RiddenBike MountRider(eng::World& w, eng::Motorbike& bike, const eng::FigureDesc& look) {
    RiddenBike out;
    out.bike = &bike;
    // The BikeAnimation2 comes back through the last argument.
    out.rider = MountBikeRider(w, bike, look, &out.animation);
    return out;
}

RiddenBike MakeRiddenBike(eng::World& w, const eng::MotorbikeDesc& bikeDesc,
                          const eng::FigureDesc& rider, const eng::Vector3& position,
                          const eng::Quaternion& rotation) {
    eng::Motorbike* bike = eng::MakeMotorbike(w, bikeDesc, position, rotation);
    return MountRider(w, *bike, rider);
}

}  // namespace kits
