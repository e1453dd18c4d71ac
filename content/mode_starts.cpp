/*
 * Turns a mode name with an optional level and vehicle into a running scene, driven by a table
 * with one row per mode. A caller tests the request with CheckModeStart, fetches the row with
 * FindModeStart and hands it to StartMode, which calls the row's select function and then opens
 * its scene. The select functions differ in where they leave the choice: GameManager,
 * GameManagernew, SaveDatanew or the settings store. StartMode repeats none of the checks, so a
 * bad level or vehicle has to be stopped before it.
 */
#include "content/mode_starts.h"

#include "content/game_setup.h"
#include "content/gameplay/gameplay_scenes.h"
#include "content/levels/level_file.h"
#include "content/minigames/minigame_scenes.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/platform/log.h"
#include "engine/settings/settings_store.h"
#include "game/core/GameManager.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"

namespace content {
namespace {

// The career family: the stunt gameplay scene reads the level and vehicle from the game state.
void SelectStuntLevel(eng::Engine&, const ModeStart& row, int level, int vehicle) {
    GameManager& gm = GameManager::Instance();
    // The result is dereferenced without a test, so a row that uses this function must carry a
    // name GameModeFromName recognises.
    gm.currentGameMode = *GameModeFromName(row.name);
    gm.CurrentLevel = level;
    gm.CurrentPlayer = vehicle;
}

// The super-hero modes keep their level index (0-based) in the settings store.
void SelectHeroLevel(eng::Engine& engine, const ModeStart& row, int level, int) {
    GameManager::Instance().currentGameMode = *GameModeFromName(row.name);
    // Two rows share this function but not the settings key, so choosing a level in one mode
    // leaves the other's choice alone.
    const bool timed = row.name == "SuperHeroTime";
    engine.settings().SetInt(timed ? "LevelTime" : "Level", level - 1);
}

// A mode without levels or a vehicle choice: only the mode is chosen.
void SelectModeOnly(eng::Engine&, const ModeStart& row, int, int) {
    GameManager::Instance().currentGameMode = *GameModeFromName(row.name);
}

// Clear-the-lot keeps its level index (0-based) under "LevelNo" in the settings store.
void SelectLotLevel(eng::Engine& engine, const ModeStart&, int level, int) {
    // GameManager's currentGameMode is left as it was, unlike in the functions above.
    engine.settings().SetInt("LevelNo", level - 1);
}

// The second-generation sub-modes: SavedGameNew.json's ModeNo, and the level and vehicle in
// GameManagernew, as the extra modes panel sets them.
void SelectSecondGenLevel(eng::Engine&, const ModeStart& row, int level, int vehicle) {
    // Stays ahead of the other second-generation accesses, since SaveDatanew::Instance is a
    // pointer used below without a test.
    second_gen::EnsureInitialized();
    // SecondCareer is the fallback, not a case of its own. A new row using this function needs a
    // case here, or it starts as the career.
    const int modeNo = row.name == "SecondRamps"          ? sub_modes::kRamps
                       : row.name == "SecondCareerRandom" ? sub_modes::kCareerRandom
                       : row.name == "SecondEndless"      ? sub_modes::kEndless
                       : row.name == "SecondMultiplayer"  ? sub_modes::kMultiplayer
                                                          : sub_modes::kCareer;
    SaveDatanew::Instance->ModeNo = modeNo;
    GameManagernew& gm = GameManagernew::Instance();
    // SecondEndless has no levels, so StartMode passes its firstLevel of 0; 1 is stored instead.
    gm.CurrentLevel = row.hasLevels() ? level : 1;
    gm.CurrentPlayer = vehicle;
    // Written on each start, so a true left by the random career is cleared when another sub-mode
    // begins.
    gm.onFreeMode = modeNo == sub_modes::kCareerRandom;
}

// The lane runner reads its car from the second-generation state.
void SelectLaneCar(eng::Engine&, const ModeStart&, int, int vehicle) {
    GameManagernew::Instance().CurrentPlayer = vehicle;
}

// The rows are positional and follow the field order of ModeStart, so a field inserted in the
// middle of the struct shifts the values after it.
std::vector<ModeStart> MakeRows() {
    // Taken from the template list, so the accepted range follows its size: ten templates would
    // allow vehicles 0 to 9.
    const int stuntVehicles = static_cast<int>(vehicles::StuntVehicleDescs().size());
    // The level sources are only descriptions; the select function does the writing, so change the
    // two together.
    const std::string stuntLevel = "GameManager.CurrentLevel";
    const std::string gen2Level = "GameManagernew.CurrentLevel";
    // The level grids' counts: what the level selection can ever offer in each mode.
    return {
        {"FREE", "GamePlay", stuntLevel, 1, 12, stuntVehicles, "ModeFree", SelectStuntLevel},
        {"CAREER", "GamePlay", stuntLevel, 1, levels::kCareerLevelCount, stuntVehicles,
         "ModeCareer", SelectStuntLevel},
        {"GT_STUNTS", "GamePlay", stuntLevel, 1, levels::kGtLevelCount, stuntVehicles,
         "ModeGtStunts", SelectStuntLevel},
        {"MOUNTAIN_CLIMB", "GamePlay", stuntLevel, 1, levels::kCareerLevelCount, stuntVehicles, "",
         SelectStuntLevel},
        {"TIME_TRIAL", "GamePlay", stuntLevel, 1, 15, stuntVehicles, "ModeTimeTrial",
         SelectStuntLevel},
        {"Monster_Truck", "GamePlay", stuntLevel, 1, 15, stuntVehicles, "ModeMonster",
         SelectStuntLevel},
        {"MULTIPLAYER", "GamePlay", stuntLevel, 1, levels::kCareerLevelCount, stuntVehicles, "",
         SelectStuntLevel},
        {"Superherostunt", "GT_Level", "\"Level\" (level N stores N - 1)", 1, 4, 0, "ModeSuperHero",
         SelectHeroLevel},
        {"Zigzag", "Zigzag", "", 0, 0, 0, "ModeZigzag", SelectModeOnly},
        {"SuperHeroTime", "GT_Level", "\"LevelTime\" (level N stores N - 1)", 1, 4, 0,
         "ModeSuperHeroTime", SelectHeroLevel},
        {"Vandor_Mode", "Vandor_Mode", "", 0, 0, 0, "ModeOpenWorld", SelectModeOnly},
        {"ClearTheLot", "ClearTheLot", "\"LevelNo\" (level N stores N - 1)", 1,
         minigames::kClearTheLotLevelCount, 0, "ExtraClearTheLot", SelectLotLevel},
        {"LaneRunner", "LaneRunner", "", 0, 0, minigames::kLaneRunnerCarCount, "ExtraLaneRunner",
         SelectLaneCar},
        {"SecondCareer", "GamePlaynew", gen2Level, 1, sub_modes::kCareerLevels, stuntVehicles,
         "ExtraCareer", SelectSecondGenLevel},
        {"SecondRamps", "GamePlaynew", gen2Level, 1, sub_modes::kSkyvaultLevels, stuntVehicles,
         "ExtraRamps", SelectSecondGenLevel},
        {"SecondCareerRandom", "GamePlaynew", gen2Level, 1, sub_modes::kCareerLevels, 0,
         "ExtraRandomCar", SelectSecondGenLevel},
        {"SecondEndless", "GamePlaynew", "", 0, 0, stuntVehicles, "ExtraEndless",
         SelectSecondGenLevel},
        {"SecondMultiplayer", "GamePlaynew", gen2Level, 1, sub_modes::kMultiplayerLevels,
         stuntVehicles, "ExtraMultiplayer", SelectSecondGenLevel},
    };
}

// Both ends are inclusive: Range(1, 12) gives "1 to 12".
std::string Range(int first, int last) {
    return std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

// The table is built on the first call and kept until the program ends, so pointers into it from
// FindModeStart stay valid.
const std::vector<ModeStart>& ModeStarts() {
    static const std::vector<ModeStart> rows = MakeRows();
    return rows;
}

// The match is exact and case-sensitive: "career" does not find "CAREER". An unknown name gives
// null; the table keeps ownership of the row otherwise.
const ModeStart* FindModeStart(const std::string& name) {
    for (const ModeStart& row : ModeStarts())
        if (row.name == name) return &row;
    return nullptr;
}

std::string ModeStartNames() {
    std::string names;
    for (const ModeStart& row : ModeStarts()) names += (names.empty() ? "" : ", ") + row.name;
    return names;
}

// Stops at the first problem, in the order mode, level range, level file, vehicle, so one message
// comes back even if several arguments are wrong. FREE with level 13 gives "--level: FREE has
// levels 1 to 12, not 13".
std::string CheckModeStart(const std::string& mode, std::optional<int> level,
                           std::optional<int> vehicle) {
    const ModeStart* row = FindModeStart(mode);
    if (!row) return "--mode: unknown mode '" + mode + "'; the modes are " + ModeStartNames();
    if (level) {
        // Tested before the range, which would otherwise be reported as "0 to 0".
        if (!row->hasLevels())
            return "--level: " + mode + " has no levels to choose from (leave --level out)";
        if (*level < row->firstLevel || *level > row->lastLevel)
            return "--level: " + mode + " has levels " + Range(row->firstLevel, row->lastLevel) +
                   ", not " + std::to_string(*level);
    }
    // A level whose file does not load is locked in its grid; it does not open here either.
    if (row->scene == "GamePlay" && row->hasLevels()) {
        // With no level given the first one is tested, because that is the one StartMode falls
        // back to.
        const int n = level.value_or(row->firstLevel);
        if (auto gameMode = GameModeFromName(row->name)) {
            const std::string problem = gameplay::StuntLevelProblem(*gameMode, n);
            if (!problem.empty())
                return "--level: " + mode + " level " + std::to_string(n) +
                       " cannot be played: " + problem;
        }
    }
    if (vehicle) {
        // Vehicles count from 0 while levels count from 1, so the last valid index is vehicles -
        // 1. A count of 0 is caught first, as its range would read "0 to -1".
        if (row->vehicles == 0)
            return "--vehicle: " + mode + " has no vehicles to choose from (leave --vehicle out)";
        if (*vehicle < 0 || *vehicle >= row->vehicles)
            return "--vehicle: " + mode + " has vehicles " + Range(0, row->vehicles - 1) +
                   ", not " + std::to_string(*vehicle);
    }
    return "";
}

void StartMode(eng::Engine& engine, const ModeStart& row, std::optional<int> level,
               std::optional<int> vehicle) {
    // The choice is written before the scene opens, so that it is in place when the scene reads
    // it. For a mode without levels the fallback is 0, which those rows' select functions ignore
    // or replace. The pointer is called without a null test, so each row must supply one.
    row.select(engine, row, level.value_or(row.firstLevel), vehicle.value_or(0));
    eng::LogInfo("Starting " + row.name + " in the scene \"" + row.scene + "\"" +
                 (row.hasLevels() ? ", level " + std::to_string(level.value_or(row.firstLevel))
                                  : std::string()));
    content::StartInScene(engine, row.scene);
}

}  // namespace content
