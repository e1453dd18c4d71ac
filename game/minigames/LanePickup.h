#pragma once
// A lane-runner pickup the car drives through: a coin (paid into the coin balance the mode
// shows), a fuel can (starts refuelling), a booster, a magnet, a bolt or extra time. A coin the
// magnet takes is paid the same way.

#include "engine/core/component.h"

enum class LanePickupKind { Coin, Fuel, Booster, Magnet, Bolt, Time };

class LanePickup : public eng::Component {
public:
    LanePickupKind kind = LanePickupKind::Coin;
    int coins = 1;      // a coin's value
    float seconds = 5;  // a booster's, magnet's or extra time's

    static constexpr int kMaxBolts = 3;

    void OnTriggerEnter(eng::Collider& other) override;
    // Gives what the pickup holds, once, and removes it.
    void Collect();

private:
    bool taken_ = false;
};
