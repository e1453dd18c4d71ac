#include "game/stunt/StuntPhysics.h"

namespace {
StuntPhysics nullSeam;
StuntPhysics* current = &nullSeam;
}  // namespace

StuntPhysics& StuntPhysics::Get() { return *current; }

void StuntPhysics::Set(StuntPhysics* seam) { current = seam ? seam : &nullSeam; }
