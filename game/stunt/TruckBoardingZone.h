#pragma once
// The boarding zone beside a parked monster truck: the driver walking in boards that truck.

#include "game/stunt/StuntTrigger.h"

class TruckBoardingZone : public StuntTrigger {
public:
    int truckIndex = 0;  // index into the level controller's MonsterTruck

    void TriggerEntered(eng::GameObject& other) override;
};
