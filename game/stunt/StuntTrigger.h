#pragma once
// Base of the level pieces that react when something drives into their trigger volume. The
// physics contact is turned into a call with the entering collider's object, so the rules of
// each piece can be driven directly by a test or a scripted sequence.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class StuntTrigger : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    // `other` is the entering (leaving) collider's own object.
    virtual void TriggerEntered(eng::GameObject& /*other*/) {}
    virtual void TriggerExited(eng::GameObject& /*other*/) {}

    // The player `other` belongs to: the outermost of the collider's object and its parents
    // that carries `tag`, or null. Not simply the root: a moving platform carries the car as
    // its child, and the root is then the platform's.
    static eng::GameObject* PlayerEntering(eng::GameObject& other, std::string_view tag = "Player");
};
