#include "game/stunt/StuntTrigger.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

void StuntTrigger::OnTriggerEnter(eng::Collider& other) { TriggerEntered(other.gameObject()); }

void StuntTrigger::OnTriggerExit(eng::Collider& other) { TriggerExited(other.gameObject()); }

eng::GameObject& StuntTrigger::RootOf(eng::GameObject& other) {
    return other.transform().root().gameObject();
}

bool StuntTrigger::RootTagged(eng::GameObject& other, std::string_view tag) {
    return RootOf(other).tag == tag;
}
