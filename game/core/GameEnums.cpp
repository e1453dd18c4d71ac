/*
 * Translates enum values to names and back through one constant table per enum, so both directions
 * always agree. The public functions only choose the table; NameOf and ValueOf search it from the
 * front. LevelSceneName is the exception and builds its text from a number.
 */
#include <array>
#include <string>
#include <utility>

#include "game/core/EnvironmentEnum.h"
#include "game/core/GameMode.h"
#include "game/core/Scenes.h"

namespace {

template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    // The views handed out point at string literals, so callers may keep them for the whole run.
    for (auto& [e, n] : table)
        if (e == value) return n;
    return {};
}

template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table,
                         std::string_view name) {
    // The match is exact and case-sensitive: "career" finds nothing, while "CAREER" finds its
    // mode.
    for (auto& [e, n] : table)
        if (n == name) return e;
    return std::nullopt;
}

// A new member needs a row here and a larger array size. A size above the number of rows would
// leave zero-filled pairs with empty names, and an empty name would then read as FREE.
constexpr std::array<std::pair<GameMode, std::string_view>, 11> kModes{{
    {GameMode::FREE, "FREE"},
    {GameMode::CAREER, "CAREER"},
    {GameMode::GT_STUNTS, "GT_STUNTS"},
    {GameMode::MOUNTAIN_CLIMB, "MOUNTAIN_CLIMB"},
    {GameMode::TIME_TRIAL, "TIME_TRIAL"},
    {GameMode::Monster_Truck, "Monster_Truck"},
    {GameMode::MULTIPLAYER, "MULTIPLAYER"},
    {GameMode::Superherostunt, "Superherostunt"},
    {GameMode::Zigzag, "Zigzag"},
    {GameMode::SuperHeroTime, "SuperHeroTime"},
    {GameMode::Vandor_Mode, "Vandor_Mode"},
}};

constexpr std::array<std::pair<Scenes, std::string_view>, 7> kScenes{{
    {Scenes::SplashScreen, "SplashScreen"},
    {Scenes::MainMenu, "MainMenu"},
    {Scenes::LevelSelection, "LevelSelection"},
    {Scenes::PlayerSelection, "PlayerSelection"},
    {Scenes::GamePlay, "GamePlay"},
    {Scenes::GT_Level, "GT_Level"},
    {Scenes::Zigzag, "Zigzag"},
}};

constexpr std::array<std::pair<EnvironmentEnum, std::string_view>, 5> kEnvironments{{
    {EnvironmentEnum::SUNNY, "SUNNY"},
    {EnvironmentEnum::NIGHT, "NIGHT"},
    {EnvironmentEnum::MOUNTAINS, "MOUNTAINS"},
    {EnvironmentEnum::CITY, "CITY"},
    {EnvironmentEnum::DESSERT, "DESSERT"},
}};

}  // namespace

std::string_view GameModeName(GameMode mode) {
    return NameOf(kModes, mode);
}
std::optional<GameMode> GameModeFromName(std::string_view name) {
    return ValueOf(kModes, name);
}
std::string_view SceneName(Scenes scene) {
    return NameOf(kScenes, scene);
}
std::optional<Scenes> SceneFromName(std::string_view name) {
    return ValueOf(kScenes, name);
}
// The number is not padded: level 7 gives "Level7", or "GtLevel7" for the stunt levels.
std::string LevelSceneName(bool gtStunts, int level) {
    return (gtStunts ? "GtLevel" : "Level") + std::to_string(level);
}
std::string_view EnvironmentName(EnvironmentEnum environment) {
    return NameOf(kEnvironments, environment);
}
std::optional<EnvironmentEnum> EnvironmentFromName(std::string_view name) {
    return ValueOf(kEnvironments, name);
}
