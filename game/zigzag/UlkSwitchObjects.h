#pragma once
// Cycles the scene's variants (the times of day): each visit shows the next one.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class UlkSwitchObjects : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> switchObjects;
    int switchIndex = 0;
    std::string playerPrefsName = "TimesOfDay";  // settings key of the next variant

    static inline eng::Ref<UlkSwitchObjects> instance;

    void Awake() override;
    void Start() override;
};
