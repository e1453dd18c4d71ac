#pragma once
// Hand pointers over the cars a tutorial asks the player to tap: only the first car's
// pointer shows; when that car leaves, the next one's does.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"

class Tutorial : public eng::Component {
public:
    static inline eng::Ref<Tutorial> instance;  // the first one created
    eng::Template handPointerTemplate;
    std::vector<eng::Ref<eng::GameObject>> cars;
    std::vector<eng::Ref<eng::GameObject>> pointers;

    void Awake() override {
        if (!instance) instance = this;
    }
    void AddCar(eng::GameObject* GO);
    void ActivePointer();
    void CarExit(eng::GameObject* exitedCar);
};
