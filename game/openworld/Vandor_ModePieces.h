#pragma once
// The open world's volumes: the checkpoint that ends a stage, the finish that ends a round,
// the water that puts a vehicle (not a boat) or the hero back at its checkpoint, and a parked
// vehicle's entry volume. Each reacts to a body tagged "Player" and does its work behind the
// screen fader.
//
// The flying vehicles' collision handler notes where the aircraft was while its engine ran
// and only writes diagnostic lines on an impact; nothing in the game reacts to it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/time/routine.h"

namespace eng {
class GameObject;
}
class Vandor_ModeHandler;

// The body a collider belongs to: its rigid body's object, else its root.
eng::GameObject& EnteringBody(eng::Collider& other);
bool IsPlayerBody(eng::Collider& other);

class Vandor_Checkpoint : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// A volume that acts once per entry and is armed again a while later (game time).
class RearmedVolume : public eng::Component {
public:
    bool isEntered = false;

protected:
    // Runs `action` behind the fader unless a recent entry is still being handled.
    void Enter(void (Vandor_ModeHandler::*action)(), float rearmSeconds);

private:
    eng::Routine Rearm(float seconds);
};

class Vandor_ModeFinishHandler : public RearmedVolume {
public:
    static constexpr float kRearm = 10;  // seconds of game time
    void OnTriggerEnter(eng::Collider& other) override;
};

class Vandor_WaterResetter : public RearmedVolume {
public:
    static constexpr float kRearm = 1;  // seconds of game time
    void OnTriggerEnter(eng::Collider& other) override;
};

class VehicleEnterIndex : public eng::Component {
public:
    int index = 0;
    bool isEntered = false;
    void OnTriggerEnter(eng::Collider& other) override;
};

class HelicopterDestroyHandler : public eng::Component {
public:
    eng::Vector3 lastPosition;  // where it was while its engine last ran
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
