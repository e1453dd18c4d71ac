#include "game/stunt/FixRotationTrigger.h"

#include "game/stunt/EnforcedAntiRoll.h"

void FixRotationTrigger::TriggerEntered(eng::GameObject& other) {
    if (!RootTagged(other)) return;
    if (auto* antiRoll = RootOf(other).GetComponent<EnforcedAntiRoll>()) antiRoll->FixRotation();
}
