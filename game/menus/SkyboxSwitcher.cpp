/*
 * Start reads the game mode and the chosen environment from GameManager. Free mode goes through
 * RandomSwitch, other modes go straight to SwitchSkybox, and both end by applying the matching
 * entry of skyboxs to the shared render settings.
 */
#include "game/menus/SkyboxSwitcher.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/render/light.h"
#include "game/core/GameManager.h"

void SkyboxSwitcher::Start() {
    auto& gm = GameManager::Instance();
    if (gm.currentGameMode == GameMode::FREE) {
        RandomSwitch();
        return;
    }
    switch (gm.currentSelectedEnvironment) {
        case EnvironmentEnum::SUNNY:
        case EnvironmentEnum::CITY:
        case EnvironmentEnum::DESSERT:
        case EnvironmentEnum::NIGHT:
        case EnvironmentEnum::MOUNTAINS:
            SwitchSkybox(gm.currentSelectedEnvironment);
            break;
    }
}

void SkyboxSwitcher::RandomSwitch() {
    if (skyboxs.empty()) return;
    // Range leaves out its upper bound, so five entries give a pick from 1 to 5. The pick is cast
    // to an environment value, not used as an index; if no entry carries that value, the sky stays
    // as it was.
    int pick = engine().random().Range(1, static_cast<int>(skyboxs.size()) + 1);
    GameManager::CustomDebugLog("Switching env => " + std::to_string(pick));
    SwitchSkybox(static_cast<EnvironmentEnum>(pick));
}

void SkyboxSwitcher::SwitchSkybox(EnvironmentEnum env) {
    auto& settings = eng::RenderSettings::Current();
    for (auto& box : skyboxs) {
        // A non-matching entry only loses its light; its object lists are not touched.
        if (box.environment != env) {
            if (box.Light) box.Light->SetActive(false);
            continue;
        }
        settings.skybox = box.Sky;
        settings.sun = box.Light ? box.Light->GetComponentInChildren<eng::Light>(true) : nullptr;
        settings.fog = box.enableFog;
        settings.fogColor = box.fogColor;
        if (box.Light) box.Light->SetActive(true);
        for (auto& go : box.objectsToDisable)
            if (go) go->SetActive(false);
        for (auto& go : box.objectsToEnable)
            if (go) go->SetActive(true);
    }
}
