#include "game/stunt/BallPhysics.h"

#include "game/stunt/StuntPhysics.h"

void BallPhysics::TriggerEntered(eng::GameObject& other) {
    if (other.tag != "Player" || !ballRig) return;
    StuntPhysics::Get().SetKinematic(*ballRig, false);
}
