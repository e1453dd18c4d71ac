#pragma once
// The audio module's part of the frame. At the end of each frame it moves every sound on by
// the frame's real time, culls the least important voices beyond kMaxVoices, and hands the
// result to its backend: the null backend when headless or when no sound device opens.

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/handle.h"
#include "engine/engine.h"

namespace eng {

class AudioSource;
class NullAudioBackend;

class AudioSystem : public EngineSystem {
public:
    static constexpr int kMaxVoices = 32;  // voices mixed at once

    // Headless: the null backend. Otherwise SDL's default device (SDL_AUDIODRIVER chooses the
    // driver), falling back to the null backend with one warning when none opens.
    explicit AudioSystem(bool headless);
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // The null backend's record, or nullptr when sound goes to a device.
    NullAudioBackend* nullBackend();

    // The listener (AudioListener reaches these through the current engine).
    float volume() const { return volume_; }
    void SetVolume(float v);
    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    void EndFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    void Track(AudioSource& source);
    static VoiceId NewVoiceId() { return nextVoice_.fetch_add(1) + 1; }

private:
    struct Sent {
        float volume, pitch;
        bool loop;
    };
    struct Entry {
        Ref<AudioSource> source;
        std::map<VoiceId, Sent> sent;  // voices the backend sounds for this source
    };
    void Sync(double seconds);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Entry> entries_;
    std::vector<char> wanted_;  // per entry, this frame: has a voice to sound (kept: no allocation)
    float volume_ = 1;
    bool paused_ = false;
    float sentVolume_ = -1;
    bool sentPaused_ = false;
    static inline std::atomic<VoiceId> nextVoice_{0};
};

}  // namespace eng
