#pragma once
// The second-generation modes' own progress record (coins of clear-the-lot and the
// second-generation levels, power-ups, sound and control choices), kept beside SaveData in
// a file of its own. Field order is the file's member order.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class SaveDatanew {
public:
    bool RemoveAds = false;
    int ModeNo = 1;  // sub-mode 1..5
    int EasyLevel = 1;
    int TimeLevel = 1;
    int MultiplayerLevel = 1;
    int Coins = 0;  // separate from SaveData::Coins
    int ParkingLevel = 1;
    bool usevibration = true;  // not part of the digest input
    int BarrierPowerUps = 0;
    int CharacterPowerUps = 0;
    int HammerPowerUps = 0;
    bool BarrierPowerUpTutorial = false;
    bool CharacterPowerUpTutorial = false;
    bool HammerPowerUpTutorial = false;
    bool ParkingJamModeCompleted = false;
    bool musicOn = true;
    bool soundOn = true;
    bool rightControl = true;  // right-hand control layout
    bool vibrationOn = true;
    bool ReverseCam = true;
    bool Magnet = false;
    std::string hashOfSaveDatanew;  // digest of the rest of the record

    static inline std::unique_ptr<SaveDatanew> Instance;  // the current record; may be empty

    SaveDatanew() = default;
    // Every member but usevibration (stays true) and the digest (stays empty).
    SaveDatanew(bool ads, int modeno, int easylevels, int timelevel, int multiplayerlevel,
                int coins, int c_levels, int barriersCount, int charactersCount, int hammersCount,
                bool barriersTutorialFlag, bool charactersTutorialFlag, bool hammersTutorialFlag,
                bool pjModeCompleteFlag, bool isMusic, bool isSound, bool isRightControl,
                bool isVibration, bool reversecam, bool magnet);

    nlohmann::ordered_json ToJson() const;
    // Overwrites the members the file has; the others keep their values.
    void ReadFrom(const nlohmann::ordered_json& file);
};
