#pragma once
// Turns the environment the player picked into the gameplay scene's sky, sun, fog and object
// sets; free mode picks one at random.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/render_settings.h"
#include "game/core/EnvironmentEnum.h"

struct GameplaySkybox {
    EnvironmentEnum environment = EnvironmentEnum::SUNNY;
    eng::Sky Sky;
    eng::Ref<eng::GameObject> Light;  // holds the sun light
    bool enableFog = true;
    eng::Color fogColor = eng::Color::white();
    std::vector<eng::Ref<eng::GameObject>> objectsToEnable, objectsToDisable;
};

class SkyboxSwitcher : public eng::Component {
public:
    std::vector<GameplaySkybox> skyboxs;

    void Start() override;
    void SwitchSkybox(EnvironmentEnum env);
    void RandomSwitch();
};
