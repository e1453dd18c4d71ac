/*
 * Restarts the reveal on each Play, so stars from an earlier run are hidden before the new count
 * is shown.
 */
#include "game/stunt/WinStarEffect.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

void WinStarEffect::Play(int starCount) {
    StopAllCoroutines();
    shown_ = 0;
    for (auto& s : stars)
        if (s) s->SetActive(false);
    // With three images 5 becomes 3 and -1 becomes 0; with two images 3 becomes 2.
    int count = std::clamp(starCount, 0, std::min(3, static_cast<int>(stars.size())));
    StartCoroutine(Reveal(count));
}

eng::Routine WinStarEffect::Reveal(int count) {
    for (int i = 0; i < count; ++i) {
        co_await eng::WaitForSecondsRealtime{interval};
        if (auto& s = stars[static_cast<size_t>(i)]) s->SetActive(true);
        ++shown_;
        auto* audio = gameObject().GetComponent<eng::AudioSource>();
        if (audio && starSfx) audio->PlayOneShot(starSfx);
    }
}
