/*
 * Converts the second-generation progress record to and from a JSON object keyed by member name.
 * ToJson and ReadFrom list the same members, so each value written by one is read back by the
 * other. Nothing ties the two lists together: a new member has to be entered in both, or it is
 * either never saved or never restored. The digest travels as a plain string like the rest,
 * neither computed nor compared here.
 */
#include "game/gen2/SaveDatanew.h"

#include "game/core/ProgressFile.h"

using progress_file::Json;
using progress_file::ReadMember;

// Arguments are positional, in the members' declaration order, and long runs share one type, so
// two swapped counts or flags still compile. Note that c_levels fills ParkingLevel and isVibration
// fills vibrationOn, not usevibration.
SaveDatanew::SaveDatanew(bool ads, int modeno, int easylevels, int timelevel, int multiplayerlevel,
                         int coins, int c_levels, int barriersCount, int charactersCount,
                         int hammersCount, bool barriersTutorialFlag, bool charactersTutorialFlag,
                         bool hammersTutorialFlag, bool pjModeCompleteFlag, bool isMusic,
                         bool isSound, bool isRightControl, bool isVibration, bool reversecam,
                         bool magnet)
    : RemoveAds(ads),
      ModeNo(modeno),
      EasyLevel(easylevels),
      TimeLevel(timelevel),
      MultiplayerLevel(multiplayerlevel),
      Coins(coins),
      ParkingLevel(c_levels),
      BarrierPowerUps(barriersCount),
      CharacterPowerUps(charactersCount),
      HammerPowerUps(hammersCount),
      BarrierPowerUpTutorial(barriersTutorialFlag),
      CharacterPowerUpTutorial(charactersTutorialFlag),
      HammerPowerUpTutorial(hammersTutorialFlag),
      ParkingJamModeCompleted(pjModeCompleteFlag),
      musicOn(isMusic),
      soundOn(isSound),
      rightControl(isRightControl),
      vibrationOn(isVibration),
      ReverseCam(reversecam),
      Magnet(magnet) {}

// The order of the assignments is the order of the keys in the result, since an ordered JSON
// object keeps insertion order.
Json SaveDatanew::ToJson() const {
    Json j = Json::object();
    j["RemoveAds"] = RemoveAds;
    j["ModeNo"] = ModeNo;
    j["EasyLevel"] = EasyLevel;
    j["TimeLevel"] = TimeLevel;
    j["MultiplayerLevel"] = MultiplayerLevel;
    j["Coins"] = Coins;
    j["ParkingLevel"] = ParkingLevel;
    j["usevibration"] = usevibration;
    j["BarrierPowerUps"] = BarrierPowerUps;
    j["CharacterPowerUps"] = CharacterPowerUps;
    j["HammerPowerUps"] = HammerPowerUps;
    j["BarrierPowerUpTutorial"] = BarrierPowerUpTutorial;
    j["CharacterPowerUpTutorial"] = CharacterPowerUpTutorial;
    j["HammerPowerUpTutorial"] = HammerPowerUpTutorial;
    j["ParkingJamModeCompleted"] = ParkingJamModeCompleted;
    j["musicOn"] = musicOn;
    j["soundOn"] = soundOn;
    j["rightControl"] = rightControl;
    j["vibrationOn"] = vibrationOn;
    j["ReverseCam"] = ReverseCam;
    j["Magnet"] = Magnet;
    // Written as the member holds it, so a change to another member does not alter the digest by
    // itself.
    j["hashOfSaveDatanew"] = hashOfSaveDatanew;
    return j;
}

// Each value is looked up by key, so the order of the reads does not matter. A file holding only
// Coins 500, read into a fresh record, gives Coins 500 and leaves ModeNo at 1; read into a used
// record, it would leave that record's older values in place.
void SaveDatanew::ReadFrom(const Json& file) {
    ReadMember(file, "RemoveAds", RemoveAds);
    ReadMember(file, "ModeNo", ModeNo);
    ReadMember(file, "EasyLevel", EasyLevel);
    ReadMember(file, "TimeLevel", TimeLevel);
    ReadMember(file, "MultiplayerLevel", MultiplayerLevel);
    ReadMember(file, "Coins", Coins);
    ReadMember(file, "ParkingLevel", ParkingLevel);
    ReadMember(file, "usevibration", usevibration);
    ReadMember(file, "BarrierPowerUps", BarrierPowerUps);
    ReadMember(file, "CharacterPowerUps", CharacterPowerUps);
    ReadMember(file, "HammerPowerUps", HammerPowerUps);
    ReadMember(file, "BarrierPowerUpTutorial", BarrierPowerUpTutorial);
    ReadMember(file, "CharacterPowerUpTutorial", CharacterPowerUpTutorial);
    ReadMember(file, "HammerPowerUpTutorial", HammerPowerUpTutorial);
    ReadMember(file, "ParkingJamModeCompleted", ParkingJamModeCompleted);
    ReadMember(file, "musicOn", musicOn);
    ReadMember(file, "soundOn", soundOn);
    ReadMember(file, "rightControl", rightControl);
    ReadMember(file, "vibrationOn", vibrationOn);
    ReadMember(file, "ReverseCam", ReverseCam);
    ReadMember(file, "Magnet", Magnet);
    ReadMember(file, "hashOfSaveDatanew", hashOfSaveDatanew);
}
