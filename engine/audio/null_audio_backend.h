#pragma once
// The headless backend: plays nothing, remembers everything, so tests can read which clips
// play, at what volume and pitch, which one-shots were fired and the listener's state.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        double startSeconds = 0;
    };

    const char* name() const override { return "null"; }
    void StartVoice(VoiceId id, const VoiceParams& params, double startSeconds) override;
    void UpdateVoice(VoiceId id, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId id) override;
    void SetListener(float volume, bool paused) override;

    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    // Names of the clips of the voices sounding now, in start order (repeats kept).
    std::vector<std::string> PlayingClips() const;
    bool IsClipPlaying(const std::string& clip) const;
    // The loudest voice of `clip` now, or -1 when it does not sound.
    float VolumeOf(const std::string& clip) const;
    // Every one-shot ever fired, in order, by clip name.
    const std::vector<std::string>& oneShotsFired() const { return oneShots_; }
    int startCount() const { return starts_; }
    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }

private:
    std::map<VoiceId, Voice> voices_;
    std::vector<std::string> oneShots_;
    int starts_ = 0;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace eng
