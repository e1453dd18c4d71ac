#pragma once
// Shows a list of objects one after another (a staggered menu entrance), then removes
// itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class EnableComponentsInOrder : public eng::Component {
public:
    float delayValue = 0.02f;  // seconds of real time between two objects
    std::vector<eng::Ref<eng::GameObject>> componentsToEnableWithDelay;

    void Start() override;

private:
    eng::Routine EnableInOrder();
};
