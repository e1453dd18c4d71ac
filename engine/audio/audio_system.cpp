/*
 * Turns the sources' voice lists into start, update and stop calls on a backend. Each frame Sync
 * advances the sources, picks the voices that may sound, and compares them with what was last sent
 * for each source, so the backend hears only of differences. The constructors and Shutdown fall
 * back to the null backend, so `backend_` stays non-null throughout.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace eng {

AudioSystem::AudioSystem(bool headless) {
    if (!headless) {
        std::string error;
        backend_ = SdlAudioBackend::Open(&error);
        if (!backend_) LogWarning("Audio: no sound device opened (" + error + "); sound is off");
    }
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    UnlinkSources();
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::Track(AudioSource& source) {
    entries_.push_back({&source, {}});
}

// Only clears the pointer: the entry must outlive the source because its `sent` list names the
// voices that Sync still has to stop.
void AudioSystem::Untrack(AudioSource& source) {
    for (Entry& e : entries_)
        if (e.source == &source) e.source = nullptr;  // its voices stop at the frame's end
}

void AudioSystem::UnlinkSources() {
    for (Entry& e : entries_)
        if (e.source) e.source->system_ = nullptr;
}

void AudioSystem::EndFrame(Engine& engine) {
    // Unscaled time, so slow motion leaves sounds at their normal speed.
    Sync(engine.clock().unscaledDeltaTime());
}

void AudioSystem::Shutdown(Engine&) {
    for (Entry& e : entries_)
        for (const Sent& s : e.sent) backend_->StopVoice(s.id);
    // Clears each source's link before the entries go, so a source destroyed later does not call
    // back into this system.
    UnlinkSources();
    entries_.clear();
    backend_->Commit();
    // Close the sound device now, while SDL is surely still up (the window may quit it).
    if (!nullBackend()) backend_ = std::make_unique<NullAudioBackend>();
}

namespace {

template <class T>
const T* FindVoice(const std::vector<T>& voices, VoiceId id) {
    for (const T& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

void AudioSystem::Sync(double seconds) {
    size_t voices = 0;
    for (Entry& e : entries_) {
        AudioSource* src = e.source;
        if (!src || src->voices_.empty()) continue;
        // Advancing comes before the comparison below, so voices that end this frame are stopped
        // in the same pass. A listener pause skips it but leaves the voices in place.
        if (!paused_) src->Advance(seconds);
        if (!src->paused_) voices += src->voices_.size();
    }
    // Beyond kMaxVoices only the best ranked sound: `cut` is the last rank that does.
    const bool culling = voices > static_cast<size_t>(kMaxVoices);
    Rank cut{};
    if (culling) {
        ranks_.clear();
        for (const Entry& e : entries_) {
            const AudioSource* src = e.source;
            if (!src || src->paused_) continue;
            const int priority = std::clamp(src->priority, 0, 256);
            for (const auto& v : src->voices_) ranks_.push_back({priority, v.id});
        }
        // A partial sort is enough, as only the last admitted rank matters. With 40 voices of
        // priority 128 and ids 1 to 40, newer ids rank first, so index 31 holds id 9 and ids 1 to
        // 8 are culled.
        std::nth_element(ranks_.begin(), ranks_.begin() + (kMaxVoices - 1), ranks_.end());
        cut = ranks_[kMaxVoices - 1];
    }

    // Per source, its voices start in the order they were asked for.
    for (Entry& e : entries_) {
        const AudioSource* src = e.source;
        const bool sounds = src && !src->paused_ && !src->voices_.empty();
        // Nothing sounding and nothing to start: nothing to tell the backend.
        if (!sounds && e.sent.empty()) continue;
        next_.clear();
        if (sounds) {
            // Clamped exactly as in the ranking pass; otherwise the comparison with `cut` would
            // not match the ranks it came from.
            const int priority = std::clamp(src->priority, 0, 256);
            const float volume = std::clamp(src->volume, 0.0f, 1.0f);
            const float pitch = std::clamp(src->pitch, 0.0f, 3.0f);
            for (const auto& v : src->voices_) {
                // A culled voice stays in its source's list and keeps advancing. When it ranks
                // high enough again, it counts as new and starts at its current position.
                if (culling && cut < Rank{priority, v.id}) continue;
                const Sent s{v.id, src->mute ? 0.0f : volume * v.volumeScale, pitch,
                             !v.oneShot && src->loop};
                // `sent` holds what the backend was last told. A missing id is started, a changed
                // one updated, and an unchanged one costs no call.
                const Sent* old = FindVoice(e.sent, v.id);
                if (!old) {
                    VoiceParams p{v.clip, s.volume, s.pitch, s.loop, v.oneShot};
                    backend_->StartVoice(v.id, p, v.position);
                } else if (old->volume != s.volume || old->pitch != s.pitch ||
                           old->loop != s.loop) {
                    backend_->UpdateVoice(v.id, s.volume, s.pitch, s.loop);
                }
                next_.push_back(s);
            }
        }
        // Stops what was sounding but is no longer wanted: voices that ended, were culled or
        // paused, or whose source is gone.
        for (const Sent& s : e.sent)
            if (!FindVoice(next_, s.id)) backend_->StopVoice(s.id);
        // Swapping rather than copying lets both vectors reuse their storage.
        e.sent.swap(next_);
    }
    // Runs after the loop, which has just emptied `sent` for sources that are gone, so their
    // entries leave in the same frame.
    std::erase_if(entries_, [](const Entry& e) { return !e.source && e.sent.empty(); });

    // `sentVolume_` starts at -1, outside the clamped 0..1 range, so the first Sync sends the
    // listener state even if nobody has set it.
    if (volume_ != sentVolume_ || paused_ != sentPaused_) {
        backend_->SetListener(volume_, paused_);
        sentVolume_ = volume_;
        sentPaused_ = paused_;
    }
    backend_->Commit();
}

}  // namespace eng
