/*
 * Keeps the list of voices a source wants to sound. Play, Stop, Pause and the rest only edit that
 * list and its flags; the audio system reads them in its per-frame Sync, calls Advance and tells
 * the backend what changed. A source registers through Track on its first sound.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace eng {

// Registers once. Without a system `tracked_` stays false, so each later sound tries again, while
// the warning is not repeated for the same engine.
void AudioSource::Track() {
    if (tracked_) return;
    if (auto* sys = engine().GetSystem<AudioSystem>()) {
        sys->Track(*this);
        tracked_ = true;
        system_ = sys;
        return;
    }
    static Engine* warnedFor = nullptr;
    if (warnedFor != &engine()) {
        warnedFor = &engine();
        LogWarning("Audio: this engine has no AudioSystem; sounds never advance or end");
    }
}

void AudioSource::Play() {
    // Removes the clip's own voice but leaves one-shots running, so at most one voice is not a
    // one-shot. This comes before the null check, so Play with no clip still ends the previous
    // one.
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    paused_ = false;
    if (!clip) return;
    Track();
    Voice v;
    v.id = AudioSystem::NewVoiceId();
    v.clip = clip;
    voices_.push_back(v);
}

void AudioSource::Stop() {
    voices_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (!voices_.empty()) paused_ = true;
}

// Pausing makes the system stop the backend voices, and they start again at their stored position.
// Marking them fresh keeps Advance from skipping a frame's worth of sound first.
void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    for (Voice& v : voices_) v.fresh = true;  // sounds again from the next frame on
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    Track();
    Voice v;
    v.id = AudioSystem::NewVoiceId();
    v.clip = c;
    // Negative scales become 0; scales above 1 are kept.
    v.volumeScale = std::max(0.0f, volumeScale);
    v.oneShot = true;
    voices_.push_back(v);
}

double AudioSource::time() const {
    for (const Voice& v : voices_)
        if (!v.oneShot) return v.position;
    return 0;
}

AudioSource::~AudioSource() {
    // Null once the system has shut down or been destroyed, so either side may go first.
    if (system_) system_->Untrack(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    // At rate 0 positions stand still, so a voice does not end.
    const double rate = std::clamp(pitch, 0.0f, 3.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->fresh) {
            it->fresh = false;
            ++it;
            continue;
        }
        it->position += seconds * rate;
        const double len = it->clip->length();
        const bool loops = !it->oneShot && loop;
        if (it->position >= len) {
            // Wrapping keeps the overshoot: in a 1 s loop, 0.99 + 0.05 becomes 0.04. An empty clip
            // ends even when looping, as fmod by 0 would give NaN.
            if (loops && len > 0) {
                it->position = std::fmod(it->position, len);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace eng
