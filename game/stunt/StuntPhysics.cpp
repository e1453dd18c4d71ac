/*
 * Keeps the pointer to the seam in use, kit-backed at first and never null.
 */
#include "game/stunt/StuntPhysics.h"

#include "game/stunt/KitStuntPhysics.h"

namespace {
KitStuntPhysics kitSeam;
StuntPhysics* current = &kitSeam;
}  // namespace

StuntPhysics& StuntPhysics::Get() {
    return *current;
}

void StuntPhysics::Set(StuntPhysics* seam) {
    current = seam ? seam : &kitSeam;
}
