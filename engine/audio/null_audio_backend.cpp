/*
 * Records backend calls in plain containers instead of making sound. A map keyed by voice id
 * mirrors what sounds now, while the start count and the one-shot list only grow, so short sounds
 * can still be checked after they stop.
 */
#include "engine/audio/null_audio_backend.h"

namespace eng {

void NullAudioBackend::StartVoice(VoiceId id, const VoiceParams& p, double startSeconds) {
    Voice v;
    // Keeps the clip's name rather than the clip; a voice without a clip is recorded under an
    // empty name.
    v.clip = p.clip ? p.clip->name() : std::string();
    v.volume = p.volume;
    v.pitch = p.pitch;
    v.loop = p.loop;
    v.oneShot = p.oneShot;
    v.startSeconds = startSeconds;
    voices_[id] = v;
    ++starts_;
    if (p.oneShot) oneShots_.push_back(v.clip);
}

void NullAudioBackend::UpdateVoice(VoiceId id, float volume, float pitch, bool loop) {
    auto it = voices_.find(id);
    // Updates for an id that is not sounding are ignored and do not create a voice.
    if (it == voices_.end()) return;
    it->second.volume = volume;
    it->second.pitch = pitch;
    it->second.loop = loop;
}

void NullAudioBackend::StopVoice(VoiceId id) {
    voices_.erase(id);
}

void NullAudioBackend::SetListener(float volume, bool paused) {
    listenerVolume_ = volume;
    listenerPaused_ = paused;
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
    std::vector<std::string> out;
    for (auto& [id, v] : voices_) out.push_back(v.clip);  // ids grow with start order
    return out;
}

bool NullAudioBackend::IsClipPlaying(const std::string& clip) const {
    // A muted voice has volume 0 and still counts as playing; only -1 means that no voice has this
    // clip.
    return VolumeOf(clip) >= 0;
}

float NullAudioBackend::VolumeOf(const std::string& clip) const {
    float best = -1;
    for (auto& [id, v] : voices_)
        if (v.clip == clip && v.volume > best) best = v.volume;
    return best;
}

}  // namespace eng
