#pragma once
// The audio module's part of the frame. At the end of each frame it moves every sound on by
// the frame's real time, culls the least important voices beyond kMaxVoices, and hands the
// result to its backend: the null backend when headless or when no sound device opens.

#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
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
    friend class AudioSource;
    struct Sent {
        VoiceId id;
        float volume, pitch;
        bool loop;
    };
    struct Entry {
        AudioSource* source;     // cleared when the source goes (it tells the system)
        std::vector<Sent> sent;  // voices the backend sounds for this source, in start order
    };
    // A voice's claim on one of the kMaxVoices: lower ranks sound first.
    struct Rank {
        int priority;
        VoiceId id;
        bool operator<(const Rank& o) const {
            // The most important first; among equals the newest (a fresh impact beats an old
            // loop of the same rank).
            return priority != o.priority ? priority < o.priority : id > o.id;
        }
    };
    void Sync(double seconds);
    void Untrack(AudioSource& source);
    void UnlinkSources();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Entry> entries_;
    // This frame's scratch, kept so a frame allocates nothing.
    std::vector<Rank> ranks_;
    std::vector<Sent> next_;
    float volume_ = 1;
    bool paused_ = false;
    float sentVolume_ = -1;
    bool sentPaused_ = false;
    static inline std::atomic<VoiceId> nextVoice_{0};
};

}  // namespace eng
