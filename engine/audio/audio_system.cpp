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

AudioSystem::~AudioSystem() = default;

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::Track(AudioSource& source) {
    entries_.push_back({Ref<AudioSource>(&source), {}});
}

void AudioSystem::EndFrame(Engine& engine) {
    Sync(engine.clock().unscaledDeltaTime());
}

void AudioSystem::Shutdown(Engine&) {
    for (Entry& e : entries_)
        for (auto& [id, s] : e.sent) backend_->StopVoice(id);
    entries_.clear();
    backend_->Commit();
    // Close the sound device now, while SDL is surely still up (the window may quit it).
    if (!nullBackend()) backend_ = std::make_unique<NullAudioBackend>();
}

void AudioSystem::Sync(double seconds) {
    struct Want {
        Entry* entry;
        const AudioSource* source;
        size_t voice;
        int priority;
        VoiceId id;
    };
    std::vector<Want> wants;
    for (Entry& e : entries_) {
        AudioSource* src = e.source.get();
        if (!src) continue;
        if (!paused_) src->Advance(seconds);
        if (src->paused_) continue;
        for (size_t i = 0; i < src->voices_.size(); ++i)
            wants.push_back({&e, src, i, std::clamp(src->priority, 0, 256), src->voices_[i].id});
    }
    // The most important voices sound; among equals the newest (a fresh impact beats an old
    // loop of the same rank).
    std::stable_sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.id > b.id;
    });
    if (wants.size() > static_cast<size_t>(kMaxVoices)) wants.resize(kMaxVoices);
    // Voices start in the order they were asked for.
    std::sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) { return a.id < b.id; });

    wanted_.assign(entries_.size(), 0);
    for (const Want& w : wants) wanted_[static_cast<size_t>(w.entry - entries_.data())] = 1;
    for (size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        // Nothing sounding and nothing to start: nothing to tell the backend.
        if (!wanted_[k] && e.sent.empty()) continue;
        std::map<VoiceId, Sent> next;
        for (const Want& w : wants) {
            if (w.entry != &e) continue;
            const auto& v = w.source->voices_[w.voice];
            Sent s{w.source->mute ? 0.0f : std::clamp(w.source->volume, 0.0f, 1.0f) * v.volumeScale,
                   std::clamp(w.source->pitch, 0.0f, 3.0f), !v.oneShot && w.source->loop};
            auto old = e.sent.find(v.id);
            if (old == e.sent.end()) {
                VoiceParams p{v.clip, s.volume, s.pitch, s.loop, v.oneShot};
                backend_->StartVoice(v.id, p, v.position);
            } else if (old->second.volume != s.volume || old->second.pitch != s.pitch ||
                       old->second.loop != s.loop) {
                backend_->UpdateVoice(v.id, s.volume, s.pitch, s.loop);
            }
            next[v.id] = s;
        }
        for (auto& [id, s] : e.sent)
            if (!next.count(id)) backend_->StopVoice(id);
        e.sent = std::move(next);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.source && e.sent.empty(); });

    if (volume_ != sentVolume_ || paused_ != sentPaused_) {
        backend_->SetListener(volume_, paused_);
        sentVolume_ = volume_;
        sentPaused_ = paused_;
    }
    backend_->Commit();
}

}  // namespace eng
