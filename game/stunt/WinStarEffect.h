#pragma once
// The star effect of a win panel: played with the number of stars caught, it reveals that
// many of its three star images one by one, each with its sound, at a fixed interval of
// real time (the game may be in slow motion behind the panel).

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class WinStarEffect : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> stars;  // the three star images
    eng::AudioClipPtr starSfx;
    float interval = 0.4f;  // seconds of real time between two stars

    void Play(int starCount);
    int shownStars() const { return shown_; }

private:
    eng::Routine Reveal(int count);
    int shown_ = 0;
};
