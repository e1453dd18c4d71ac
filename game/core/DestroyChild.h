#pragma once
// Each time it is enabled, removes every image on its object and below (the coin icons of
// a result panel).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
}

class DestroyChild : public eng::Component {
public:
    std::vector<eng::Ref<eng::Image>> CoinsArrays;  // the images removed last time

    void OnEnable() override;
};
