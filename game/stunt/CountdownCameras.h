#pragma once
// The fly-around countdown: one camera shot per count (2.5 s each) around the player's
// vehicle, then the "go" item, and the driving camera and controls come back.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {
class AudioSource;
}

class CountdownCameras : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> _cameras;
    std::vector<eng::Ref<eng::GameObject>> countdownTexts;  // one more than cameras: "go" last
    std::vector<eng::AudioClipPtr> countdownaAudios;        // same layout
    eng::Ref<eng::GameObject> playerCam;                    // the driving camera
    eng::Ref<eng::GameObject> canvasUi, carcanvas;
    int cameraIndex = 0;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::AudioSource> audiosource;

    static constexpr float kShot = 2.5f;  // seconds of game time per camera

    void Start() override;

private:
    eng::Routine StartRoutine();
    eng::Routine Shots();
    void PlaceAtPlayer();
    void NextCamera();
    void HideCameras();
    void EnableDrivingCamera(bool on);
    void Play(size_t i);
};
