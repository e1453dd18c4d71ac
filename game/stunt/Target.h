#pragma once
// The finish target of a stunt level: completes an objective, takes the controls away and
// brakes the vehicle. In monster-truck levels the targets with `pointer` 0 to 2 take a
// delivered truck and put the driver back on foot; the one with `pointer` 3 is the finish.

#include "engine/core/handle.h"
#include "engine/time/routine.h"
#include "game/stunt/StuntTrigger.h"

class Target : public StuntTrigger {
public:
    eng::Ref<eng::GameObject> Sparkls;        // particle effects shown on arrival; optional
    int pointer = 0;                          // which target of a monster-truck level this is
    eng::Ref<eng::GameObject> playerCar;      // the vehicle that arrived (or was handed over)
    static inline eng::Ref<Target> instance;  // the target of the running level

    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;

private:
    void Arrive(eng::GameObject& vehicle, bool testAvailability);
    void Brake(eng::GameObject& vehicle);
    void MuteVehicle();
    eng::Routine Deliver();
};
