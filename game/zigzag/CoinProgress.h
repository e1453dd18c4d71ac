#pragma once
// The second coin variant: keeps a count of its own and moves the controller's coin bar
// toward it at `fillSpeed`; the run's completion count is not touched.

#include "game/stunt/StuntTrigger.h"

class CoinProgress : public StuntTrigger {
public:
    int collectedCoins = 0;
    float fillSpeed = 0.5f;  // bar units per second

    void TriggerEntered(eng::GameObject& other) override;

private:
    eng::Routine Fill(float target);
};
