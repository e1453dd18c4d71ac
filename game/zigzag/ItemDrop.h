#pragma once
// One entry of the zigzag run's pickup list: a template and its weight among the pickups
// the road generator drops on straight pieces.

#include "engine/core/world.h"

struct ItemDrop {
    eng::Template droppedObject;  // must be set
    int dropChance = 1;           // weight: how many times it appears in the pickup list
};
