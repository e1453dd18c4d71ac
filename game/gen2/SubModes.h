#pragma once
// The second-generation sub-modes (SaveDatanew::ModeNo): what each plays, how many levels it
// has, which counter of SavedGameNew.json keeps its unlocked level and the names of its level
// scenes. The career with a random vehicle plays the career's levels and shares its counter;
// the endless run has one road and no level scenes.

#include <string>
#include <string_view>

class SaveDatanew;

namespace sub_modes {

inline constexpr int kCareer = 1;
inline constexpr int kRamps = 2;
inline constexpr int kCareerRandom = 3;
inline constexpr int kEndless = 4;
inline constexpr int kMultiplayer = 5;

// Level scenes built of each kind (KZT_GameControllernew's level counts).
inline constexpr int kCareerLevels = 10;      // "Carrer 01".."Carrer 10"
inline constexpr int kSkyvaultLevels = 6;     // "Skyvault 01".."Skyvault 06"
inline constexpr int kMultiplayerLevels = 3;  // "Multiplayer01".."Multiplayer03"

bool Valid(int modeNo);
// Levels of a sub-mode: 10, 6, 10, 1 (the endless road), 3; 0 for an unknown number.
int LevelCount(int modeNo);
// The counter in the record that holds the highest unlocked level of the sub-mode
// (EasyLevel for both careers, TimeLevel for the ramps, MultiplayerLevel for multiplayer);
// null for the endless run and unknown numbers.
int* UnlockCounter(SaveDatanew& record, int modeNo);
// The highest unlocked level, within 1..LevelCount (a counter out of range reads as 1 or
// the last level).
int UnlockedLevel(const SaveDatanew& record, int modeNo);
// The level scene of level n: "Carrer 01", "Skyvault 05", "Multiplayer01"; empty for the
// endless run and unknown numbers.
std::string LevelSceneName(int modeNo, int level);
// The sub-mode's name on screen ("CAREER").
std::string_view Caption(int modeNo);

}  // namespace sub_modes
