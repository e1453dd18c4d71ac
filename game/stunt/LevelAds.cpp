#include "game/stunt/LevelAds.h"

namespace {
LevelAds nullSeam;
LevelAds* current = &nullSeam;
}  // namespace

LevelAds& LevelAds::Get() { return *current; }

void LevelAds::Set(LevelAds* seam) { current = seam ? seam : &nullSeam; }
