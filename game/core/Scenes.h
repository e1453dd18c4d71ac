#pragma once
// The game's menu and gameplay scenes. A scene is opened by the member's name, never by its
// value: the values are not build indices.

#include <optional>
#include <string>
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

// The scene that holds a level's geometry: "Level3" for career-family level 3, "GtLevel3" for
// GT-stunt level 3. The build list places it (level + 7, level + 32).
std::string LevelSceneName(bool gtStunts, int level);
