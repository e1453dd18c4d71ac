#pragma once
// A number that counts up on screen (the coins of a won level), with an optional ticking
// sound while it runs. The increment is at least 1 and about a fiftieth of the span.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

class DelayedCounter : public eng::Component {
public:
    float countingDuration = 2;           // kept setting, seconds
    float countingDelay = 0.1f;           // seconds of real time between two numbers
    eng::Ref<eng::Text> textUi;           // own text when unset
    eng::Ref<eng::AudioSource> audioSfx;  // own sound player when unset; optional

    void StartCounting(int start, int end);

private:
    eng::Routine Count(int start, int end);
};

// The same counter under a second name, for scenes that carry two.
class DelayedCounterii : public DelayedCounter {};
