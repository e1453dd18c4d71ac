#pragma once
// Each time it is enabled, shows one of its objects picked at random (the others are left
// as they are).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class RandomObjectActivator : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> objects;

    void OnEnable() override;
};
