#include "engine/kits/active_vehicle.h"

#include "engine/kits/vehicle_controller.h"

namespace eng::ActiveVehicle {

namespace {
// A handle, so a vehicle destroyed with its scene reads as none.
Ref<VehicleController>& Slot() {
    static Ref<VehicleController> active;
    return active;
}
}  // namespace

VehicleController* Get() {
    return Slot().get();
}

void Set(VehicleController* vehicle) {
    Slot() = Ref<VehicleController>(vehicle);
}

void Forget(VehicleController* vehicle) {
    if (Slot().get() == vehicle) Slot().reset();
}

}  // namespace eng::ActiveVehicle
