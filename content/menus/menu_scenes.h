#pragma once
// The menu scenes of the build list, built from code: the first scene, the consent scene,
// "SplashScreen", "MainMenu", "PlayerSelection", "LevelSelection", "LoadingScene", and the
// stand-in scene a mode has until it is built (every mode of the game is built now).

#include <string>

#include "engine/scene/scene_manager.h"

void BuildFirstScene(eng::SceneBuild& b);
void BuildConsentScene(eng::SceneBuild& b);
void BuildSplashScene(eng::SceneBuild& b);
void BuildMainMenuScene(eng::SceneBuild& b);
void BuildPlayerSelectionScene(eng::SceneBuild& b);
void BuildLevelSelectionScene(eng::SceneBuild& b);
void BuildLoadingScene(eng::SceneBuild& b);
// The builder of a mode scene that says the mode is not available yet.
eng::SceneBuilder BuildModeStandInScene(const std::string& sceneName);
