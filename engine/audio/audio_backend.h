#pragma once
// Where the sound goes. The audio system decides what plays (voices, positions, the
// listener's volume and pause); a backend only renders that picture: the null backend keeps
// it readable for tests and headless runs, the SDL backend mixes it to a sound device.

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace eng {

using VoiceId = uint64_t;

struct VoiceParams {
    AudioClipPtr clip;
    float volume = 1;  // 0..1, before the listener's volume
    float pitch = 1;   // playback rate; 2 is an octave up
    bool loop = false;
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a voice `startSeconds` into its clip (non-zero when a culled voice comes back).
    virtual void StartVoice(VoiceId id, const VoiceParams& params, double startSeconds) = 0;
    virtual void UpdateVoice(VoiceId id, float volume, float pitch, bool loop) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual void SetListener(float volume, bool paused) = 0;
    // Hands the frame's changes over to the renderer of the sound (once per frame).
    virtual void Commit() {}
};

}  // namespace eng
