#pragma once
// The zigzag run's coin: counts one more collected coin on the controller (the count that
// completes the run) and fills the controller's coin bar to match on the next frame.

#include "game/stunt/StuntTrigger.h"

class CoinPorgress : public StuntTrigger {
public:
    float fillSpeed = 0.5f;  // not used by its fill

    void TriggerEntered(eng::GameObject& other) override;

private:
    eng::Routine Fill(float target);
};
