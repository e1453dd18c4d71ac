#include "game/stunt/BallPhysics.h"

#include "game/stunt/StuntPhysics.h"

void BallPhysics::TriggerEntered(eng::GameObject& other) {
    // The car's collider sits on a child of the tagged car, hence the parents too.
    if (!PlayerEntering(other) || !ballRig) return;
    StuntPhysics::Get().SetKinematic(*ballRig, false);
}
