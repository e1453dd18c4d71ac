#pragma once
// The driving interface of a second-generation level scene: the 3-2-1-GO countdown and its
// sounds, the left- or right-handed control layout, the boost bar and its sound, the coin
// counter, the level caption, and for the endless run (ModeNo 4) the distance read-out, the
// stepwise rise of the car's top speed and the per-reward payouts. The level controller
// switches its camera, interface, tutorial and end cut-scene and calls its start action;
// the scene's triggers call its completion, reward and boost actions.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/time/routine.h"

namespace eng {
class AIDriver;
class AudioSource;
class Image;
class Text;
class VehicleController;
}  // namespace eng

class LevelManager1 : public eng::Component {
public:
    static inline eng::Ref<LevelManager1> instance;  // the manager most recently enabled

    std::vector<eng::Ref<eng::GameObject>> CarPlayer;  // by GameManagernew::CurrentPlayer
    eng::Ref<eng::GameObject> CarPlayer_Cam;           // child 0/0/0: checkpoint pick effect
    eng::Ref<eng::GameObject> endlessPlayer_Cam;       // the endless run's follow camera
    eng::Ref<eng::GameObject> LevelStrtPoint;
    eng::Ref<eng::GameObject> CoinsBar;
    eng::Ref<eng::GameObject> End_Cutscene;
    eng::Ref<eng::Text> Coins;
    eng::Ref<eng::Text> Magnet, Gift, Nitro, SavePoint;
    eng::Ref<eng::Text> Reward;  // shown for 1 s by EndlessReward
    int CoinsCOunt = 0;          // coins collected in this scene visit
    int live = 5;                // lives; the reset button hides at 0
    eng::Ref<eng::GameObject> Tutorial;
    eng::Ref<eng::GameObject> _oppenentPanel;  // optional: the multiplayer opponent read-out
    eng::Ref<eng::Text> CountText;
    eng::Ref<eng::Text> life;
    int uservalue = 0, _Player = 0;
    eng::Ref<eng::AudioSource> audiosource;       // countdown and glass sounds
    eng::Ref<eng::AudioSource> nitroAudioSource;  // boost sound
    eng::Ref<eng::AudioSource> BG_Source;         // endless music
    eng::AudioClipPtr GetReady, MagnetCollect, GiftBoxCollect, boastSound, party_popper,
        coinscollect, NitroCollect, CHeckpoint;
    eng::AudioClipPtr three, two, one, go;
    eng::AudioClipPtr GlassBreakClip;  // optional
    bool _FieldViewBool = false;       // boost held
    bool complete = false;             // OnCOmplete already ran
    eng::Ref<eng::Text> StageNo, Complete_LevelNoText, MaxSpeed, Distance;
    eng::Ref<eng::Image> BoastFiller;  // boost bar, fill 0..1
    bool boolboastfill = false;        // the bar is not refilling
    eng::Ref<eng::GameObject> LeftControl, RightControl;
    eng::Ref<eng::GameObject> resetbtn;
    eng::Ref<eng::GameObject> GlassCrackImg;
    eng::Ref<eng::GameObject> UI;
    float distanceTravelled = 0;  // metres driven in the endless run
    eng::Ref<eng::GameObject> GamePlayBG;
    eng::Ref<eng::GameObject> CheckpointPickEffect;
    eng::Vector3 lastPosition;
    eng::Ref<eng::AIDriver> opponent;
    eng::Ref<eng::GameObject> Traffic_Spawner;
    bool EndlessModeStart = false;

    // What a held boost does to the car: the bar drains at this rate and the car is pushed
    // forward with this acceleration, up to the boost's own top speed.
    float boostDrainPerSecond = 0.22f;  // fill per second (a full bar lasts about 4 s)
    float boostAcceleration = 9;        // m/s^2
    float boostTopSpeed = 230;          // km/h

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void BoastDown();
    void BoastUp();
    void GameStrt();
    void EnableControls();
    void DisableControls();
    void EnableAllControls();
    void OnCOmplete();
    void StartEndlessMode();
    void EndlessReward();
    void EndLessCoinReward();
    void PlayBreakGlassClip();
    void ResetVehicle() {}

    // The car the player drives in this scene (the endless run's, or the controller's).
    eng::GameObject* PlayerCar() const;

private:
    eng::Routine CountDown();
    eng::Routine SpeedRamp();
    eng::Routine HideRewardLater();
    eng::AIDriver* FindOpponent() const;
    void SetTopSpeed(float kmh);
    bool Endless() const;
};
