#pragma once
// The game modes the menus offer. Values are stored in the save file by name ("CAREER"), so
// member names never change.

#include <optional>
#include <string_view>

enum class GameMode {
    FREE = 0,
    CAREER = 1,
    GT_STUNTS = 2,
    MOUNTAIN_CLIMB = 3,
    TIME_TRIAL = 4,
    Monster_Truck = 5,
    MULTIPLAYER = 6,
    Superherostunt = 7,
    Zigzag = 8,
    SuperHeroTime = 9,
    Vandor_Mode = 10,
};

// The member's name as text ("CAREER"); empty for a value outside the enumeration.
std::string_view GameModeName(GameMode mode);
std::optional<GameMode> GameModeFromName(std::string_view name);
