/*
 * Keeps the one current advert seam, which is never null because clearing it restores the facade.
 */
#include "game/stunt/LevelAds.h"

#include "game/stunt/FacadeLevelAds.h"

namespace {
FacadeLevelAds facadeSeam;
LevelAds* current = &facadeSeam;
}  // namespace

LevelAds& LevelAds::Get() {
    return *current;
}

void LevelAds::Set(LevelAds* seam) {
    current = seam ? seam : &facadeSeam;
}
