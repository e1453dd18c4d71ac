#pragma once
// The game's menu and gameplay scenes. A scene is opened by the member's name, never by its
// value: the values are not build indices.

#include <optional>
#include <string_view>

enum class Scenes {
    SplashScreen = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    GamePlay = 4,
    GT_Level = 5,
    Zigzag = 6,
};

// The scene name to load ("MainMenu"); empty for a value outside the enumeration.
std::string_view SceneName(Scenes scene);
std::optional<Scenes> SceneFromName(std::string_view name);
