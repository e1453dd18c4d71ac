#pragma once
// Mixes the game's voices to a sound device through SDL2. The main loop queues its changes
// and hands them over once per frame; SDL's audio thread takes them under a lock at the start
// of each buffer and mixes without touching anything else of the game.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device (SDL honours SDL_AUDIODRIVER); nullptr and `*error` when none
    // opens.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    void StartVoice(VoiceId id, const VoiceParams& params, double startSeconds) override;
    void UpdateVoice(VoiceId id, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId id) override;
    void SetListener(float volume, bool paused) override;
    void Commit() override;

    int deviceRate() const { return rate_; }  // frames per second
    // Frames mixed so far and the loudest sample written (read from any thread).
    uint64_t framesMixed() const;
    float peak() const;

    // Mixes `frames` stereo frames into `out` (interleaved); what the audio thread runs.
    void Mix(float* out, int frames);

private:
    SdlAudioBackend() = default;

    struct Command {
        enum Kind { Start, Update, Stop, Listener } kind;
        VoiceId id = 0;
        VoiceParams params;
        double startSeconds = 0;
    };
    struct Voice {
        VoiceId id;
        VoiceParams params;
        double cursor = 0;  // position in clip samples
    };

    void ApplyLocked(const Command& c);

    uint32_t device_ = 0;
    int rate_ = 44100;
    std::vector<Command> queued_;  // main thread only
    mutable std::mutex mutex_;     // guards everything below
    std::vector<Command> inbox_;
    std::vector<Voice> voices_;  // audio thread's view
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    uint64_t framesMixed_ = 0;
    float peak_ = 0;
};

}  // namespace eng
