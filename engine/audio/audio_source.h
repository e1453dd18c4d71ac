#pragma once
// A sound player on an object: one clip it plays and stops (looping or not), plus any
// number of fire-and-forget one-shots. Playback runs in real time (slow motion does not
// slow the sound) and freezes while the listener is paused.

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` each time the source is enabled
    float volume = 1;          // 0..1
    float pitch = 1;           // playback rate, 0..3; the engine hum follows revs through it
    int priority = 128;        // 0 most important .. 256 least; the least are culled first
    bool mute = false;         // plays on silently (positions still advance)

    // Plays `clip` from its start (restarting it if it already plays).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `c` once over whatever this source plays, at volume × `volumeScale`.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);

    // True while the clip or a one-shot sounds (a listener pause keeps it true).
    bool isPlaying() const { return !voices_.empty() && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip (0 when it does not play).
    double time() const;

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volumeScale = 1;
        double position = 0;  // seconds into the clip
        bool oneShot = false;
        bool fresh = true;  // started this frame: its first frame of sound is the next one
    };
    void Track();
    // Moves every voice on by `seconds` of playback; drops the ones that ended.
    void Advance(double seconds);

    std::vector<Voice> voices_;  // in start order (voice ids grow)
    bool paused_ = false;
    bool tracked_ = false;
    AudioSystem* system_ = nullptr;  // the system that moves this source on, while it runs
};

}  // namespace eng
