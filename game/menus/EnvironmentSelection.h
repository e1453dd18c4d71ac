#pragma once
// The environment panel: locks the environments not yet earned in the chosen mode and
// stores the pick in the game state. Lock states are saved with the progress.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/EnvironmentEnum.h"

namespace eng {
class AnimationPlayer;
class Button;
}  // namespace eng

struct GameplayEnvironment {
    EnvironmentEnum environmentType = EnvironmentEnum::SUNNY;
    eng::Ref<eng::Button> environmentSelectBtn;  // descendants "Lock" and "TextInfo"
    bool locked = false;
    int unlockAfterCareerLevels = 0;
    int unlockAfterGtStuntsLevels = 0;
    int unlockAfterMountainClimbLevels = 0;
    int unlockAfterMultiplayerLevels = 0;
};

class EnvironmentSelection : public eng::Component {
public:
    std::vector<GameplayEnvironment> environments;

    void OnEnable() override;  // the panel was shown
    void SelectEnvironment(int env);
    // The lock pass of a shown panel, from saved progress and the current mode.
    void RefreshLocks();
};
