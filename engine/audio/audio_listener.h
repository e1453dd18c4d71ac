#pragma once
// The global listener: master volume and a pause of every sound, as the settings window and
// the pause menu use them. The state belongs to the current engine's audio system; with no
// audio system the setters do nothing and the getters read the defaults (1, not paused).

namespace eng {

class AudioListener {
public:
    static float volume();  // 0..1
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace eng
