/*
 * Runs the count as a named routine, so a new request replaces the one in progress instead of both
 * writing to the same text.
 */
#include "game/core/DelayedCounter.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

void DelayedCounter::StartCounting(int start, int end) {
    if (!textUi) textUi = GetComponent<eng::Text>();
    if (!audioSfx) audioSfx = GetComponent<eng::AudioSource>();
    StopCoroutine("Count");
    StartCoroutine("Count", Count(start, end));
}

eng::Routine DelayedCounter::Count(int start, int end) {
    const eng::WaitForSecondsRealtime wait{countingDelay};
    if (audioSfx) {
        audioSfx->loop = true;
        audioSfx->Play();
    }
    // The cast drops the fraction: 0 to 175 gives 3.5, so steps of 3 reach 174 and the line after
    // the loop writes 175.
    const double step = std::max((static_cast<double>(end) - start) / 50.0, 1.0);
    // 64-bit so a count up to the int limit cannot overflow.
    for (int64_t i = start; i <= end; i += static_cast<int64_t>(step)) {
        if (textUi) textUi->text = std::to_string(i);
        co_await wait;
    }
    if (textUi) textUi->text = std::to_string(end);
    if (audioSfx) audioSfx->Stop();
}
