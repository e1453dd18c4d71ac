#pragma once
// The run-wide game state: what the player picked in the menus and what the running level
// reports back. A plain object created on first use; it survives every scene load and is
// never written to disk (progress lives in SaveData).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/EnvironmentEnum.h"
#include "game/core/GameMode.h"

class ILevelController;

class GameManager {
public:
    static GameManager& Instance();

    bool Initialized = false;  // the progress record has been created and loaded this run
    GameMode currentGameMode = GameMode::MOUNTAIN_CLIMB;
    EnvironmentEnum currentSelectedEnvironment = EnvironmentEnum::SUNNY;
    int CurrentLevel = 0;                   // 1-based level to play
    int CurrentPlayer = 0;                  // 0-based vehicle index
    std::optional<std::string> GameStatus;  // empty while a level runs, "Loose" once lost
    int Objectives = 0;                     // objectives still open in the running level
    bool SessionAd = false;                 // a rewarded offer was completed this run

    static inline std::unique_ptr<GameManager> instance;
    static constexpr int totalCareerLevelsCount = 100;
    static constexpr int totalGtStuntLevelsCount = 50;
    static inline bool isShowLogsInMobile = false;  // diagnostic log switch, off when shipped

    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

    // Diagnostic messages: written only while isShowLogsInMobile is on.
    static void CustomDebugLog(std::string_view msj);

private:
    static ILevelController* TaggedController(std::string_view forCall);
};
