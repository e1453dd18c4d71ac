#pragma once
// Gameplay environments (sky, light, fog). The save file's environment records carry the
// member's name as text ("SUNNY"). Declaration order is the order the selection lists them.

#include <optional>
#include <string_view>

enum class EnvironmentEnum {
    SUNNY = 1,
    NIGHT = 4,
    MOUNTAINS = 5,
    CITY = 2,
    DESSERT = 3,
};

// The member's name as text ("SUNNY"); empty for a value outside the enumeration.
std::string_view EnvironmentName(EnvironmentEnum environment);
std::optional<EnvironmentEnum> EnvironmentFromName(std::string_view name);
