#pragma once
// Confetti at a finish line: a cheer, then the confetti effect under the main camera with its
// sound twice (real time, so the slow motion of the win does not stretch it).

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class AudioSource;
}

class finaltriger : public StuntTrigger {
public:
    eng::Ref<eng::AudioSource> confittisnd;
    eng::Ref<eng::GameObject> Maincam;  // the object tagged "MainCamera"
    eng::AudioClipPtr Confetti;

    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;

private:
    eng::Routine Celebrate();
    void PlayConfetti();
};
