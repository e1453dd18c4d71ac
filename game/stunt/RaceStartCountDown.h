#pragma once
// The traffic-light countdown before a level: three camera shots, "3", "2", "1" and "GO!"
// over 10.5 s of game time, then the player's vehicle takes input. No countdown in
// multiplayer.

#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng
class KZT_GameController;

class RaceStartCountDown : public eng::Component {
public:
    // Each light holds its lit lamp as first child.
    eng::Ref<eng::GameObject> redLight, yellowLight, greenLight;
    eng::Ref<eng::Text> countDownText;
    eng::Ref<eng::GameObject> threeImage, twoImage, oneImage, goImage;
    eng::AudioClipPtr threeSfx, twoSfx, oneSfx, goSfx;
    eng::Ref<eng::GameObject> countdownCamsContainer;
    eng::Ref<eng::GameObject> cam1, cam2, cam3;
    eng::Ref<eng::AudioSource> thisAudioSource;
    eng::Ref<KZT_GameController> gameController;

    static constexpr float kShot = 3;     // seconds of game time per number
    static constexpr float kFade = 0.5f;  // seconds of game time between numbers

    void Awake() override;
    void Start() override;

    void DisableLights();
    void DisableCountdownImages();
    void DisableAllCountdownCameras();
    void StartCountDown(std::function<void()> OnComplete);

private:
    eng::Routine CountDown(std::function<void()> onComplete);
    void ShowOnly(const eng::Ref<eng::GameObject>& image);
    void Say(const char* text, const eng::AudioClipPtr& sfx);
    void Lamp(const eng::Ref<eng::GameObject>& light);
    void MoveToPlayer();
    eng::GameObject* PlayerVehicle();
    // The screen fader's cover-act-reveal, or the action alone without a fader.
    void Cut(std::function<void()> action);
};
