#pragma once
// A sound as mono float samples, and the short clips the game generates in code (engine hum,
// countdown beeps, impacts, the win jingle, button clicks, the menu music loop), so the game
// has sound without shipping audio files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }                  // samples per second
    const std::vector<float>& samples() const { return samples_; }  // mono, -1..1
    double length() const;                                          // seconds

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The generated clips, made once per process and shared (clips never change once made).
namespace clips {
constexpr int kSampleRate = 22050;
AudioClipPtr EngineHum();  // "EngineHum": a seamless 1 s loop; a source's pitch follows revs
AudioClipPtr Beep();       // "Beep": 0.15 s countdown tick
AudioClipPtr GoBeep();     // "GoBeep": the higher, longer tone of the countdown's "go"
AudioClipPtr Impact();     // "Impact": 0.25 s thud of a hit or landing
AudioClipPtr Jingle();     // "Jingle": the rising win phrase, about 1.2 s
AudioClipPtr Click();      // "Click": 0.04 s button click
AudioClipPtr MenuMusic();  // "MenuMusic": an 8 s seamless menu loop
// One of the clips above by its name; nullptr for an unknown name.
AudioClipPtr ByName(std::string_view name);
}  // namespace clips

}  // namespace eng
