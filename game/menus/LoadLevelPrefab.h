#pragma once
// Places a level's content (an object template) under this object when the scene starts.

#include "engine/core/component.h"
#include "engine/core/world.h"

class LoadLevelPrefab : public eng::Component {
public:
    eng::Template levelprefab;

    void Start() override;
};
