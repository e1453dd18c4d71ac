#pragma once
// Kept for the scenes that carry it; it does nothing.

#include "engine/core/component.h"

class ReviwInApp : public eng::Component {
public:
    void Start() override {}
};
