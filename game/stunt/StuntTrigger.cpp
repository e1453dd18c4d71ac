/*
 * Hands each trigger contact on as the collider's own object, and finds a tagged owner by climbing
 * parents.
 */
#include "game/stunt/StuntTrigger.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

void StuntTrigger::OnTriggerEnter(eng::Collider& other) {
    TriggerEntered(other.gameObject());
}

void StuntTrigger::OnTriggerExit(eng::Collider& other) {
    TriggerExited(other.gameObject());
}

eng::GameObject* StuntTrigger::PlayerEntering(eng::GameObject& other, std::string_view tag) {
    eng::GameObject* found = nullptr;
    // A match does not end the climb: a tagged parent further out replaces it.
    for (eng::Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().tag == tag) found = &t->gameObject();
    return found;
}
