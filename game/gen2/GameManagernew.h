#pragma once
// Run state of the second-generation modes (level, vehicle, status of a second-generation
// level), beside GameManager. Created on first use, never reset.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ILevelControllernew;

class GameManagernew {
public:
    static GameManagernew& Instance();
    static inline std::unique_ptr<GameManagernew> instance;

    int _videosCount1 = 0, _videosCount2 = 0, _videosCount3 = 0;
    bool Drag = false;
    bool Crash = false;  // the crash of the current run has been handled
    bool PlayerRotation = true;
    bool Initialized = false;  // SaveDatanew has been loaded this run
    bool onFreeMode = false;   // the level controller picks a random vehicle
    int CurrentLevel = 0;      // 1-based
    int CurrentPlayer = 0;
    int CurrentEnvironment = 1;
    int GameComplete2xReward = 1;
    std::optional<std::string> GameStatus;  // empty while a level runs, "Loose" once lost
    bool fail = false;
    bool TimeStart = false;  // the level timer counts only while true
    int Objectives = 0;
    int SessionStatus = 0;
    bool SessionAd = false;
    bool tutorial1 = false;
    bool PetrolFilling = false;
    bool isChallangeLevel = false;
    bool isPJ_Restart = false;
    bool ClearTheLOT_Completed = false;
    bool isLandscape = true;
    int CurrentChallangeLevel = 1;

    void TaskComplete();
    void GameLoose(int reasonIndex);
    void SwitchPlayer(int index, bool active);
    void PauseTimer();
    void ResumeTimer();
    void UpdateInventory() {}

private:
    static ILevelControllernew* Controller(std::string_view forCall);
};
