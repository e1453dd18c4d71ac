#pragma once
// The lane runner's endless road: the same patches laid end to end along +Z. Regenerate()
// (called by a trigger the car passes) moves the rearmost patch to the front.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
}

class EnvironmentRegenerator : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> patches;
    float patchLengthZ = 100;  // units
    int currentPatch = 0;      // not read by the game

    void Regenerate();
    eng::Vector3 FindNextPatchPosition() const;
};
