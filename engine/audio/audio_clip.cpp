/*
 * Synthesises short mono clips from sines and noise, and hands them out through a cache shared by
 * the whole process. Each named accessor goes through ByName, which returns the stored clip or
 * builds it from the table on first request. The builders fill a silent buffer of fixed length,
 * then wrap it as an immutable clip at kSampleRate.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/core/math.h"

namespace eng {

// A rate of zero or less becomes 1, so length() has no division by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      samples_(std::move(samples)) {}

double AudioClip::length() const {
    return static_cast<double>(samples_.size()) / sampleRate_;
}

namespace clips {
namespace {

// One full turn in radians, so sin(kTau * hz * t) makes hz cycles a second.
constexpr double kTau = 6.283185307179586;

// The sample count is truncated: 0.25 s gives 5512 samples, not 5512.5.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

// Adds a sine tone with a short attack and an exponential decay, so notes do not click.
void AddTone(std::vector<float>& out, double start, double seconds, double hz, float gain,
             double decayPerSecond) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(seconds * kSampleRate);
    // Whatever part of a tone runs past the buffer is dropped; the buffer does not grow.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The envelope rises from 0 over the first 5 ms, about 110 samples.
        const double attack = std::min(1.0, t / 0.005);
        // The last 10 ms fall linearly to 0, since the exponential decay alone would leave a step
        // at the end of the tone.
        const double release = std::min(1.0, (seconds - t) / 0.01);
        const double env = attack * std::max(0.0, release) * std::exp(-decayPerSecond * t);
        // Adds to what is there, so overlapping tones mix. Nothing limits the sum, so the callers'
        // gains have to keep it within -1..1.
        out[first + i] += static_cast<float>(gain * env * std::sin(kTau * hz * t));
    }
}

AudioClipPtr Make(const char* name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(name, kSampleRate, std::move(samples));
}

AudioClipPtr MakeEngineHum() {
    // Whole cycles of every partial in exactly one second, so the loop has no seam.
    auto s = Silence(1.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The four gains sum to 0.90 and the flutter factor stays within 0.7..1.0, so the peak
        // cannot exceed 0.90. A new partial needs a whole number of hertz to keep the loop
        // seamless.
        const double v = 0.45 * std::sin(kTau * 55 * t) + 0.25 * std::sin(kTau * 110 * t) +
                         0.12 * std::sin(kTau * 165 * t + 0.5) + 0.08 * std::sin(kTau * 220 * t);
        // A slow 5 Hz flutter gives the cylinders' firing texture.
        s[i] = static_cast<float>(v * (0.85 + 0.15 * std::sin(kTau * 5 * t)));
    }
    return Make("EngineHum", std::move(s));
}

AudioClipPtr MakeImpact() {
    auto s = Silence(0.25);
    // A fixed seed makes the noise, and so the clip, the same on each run.
    uint32_t noise = 0x1234567u;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A linear congruential step that relies on unsigned 32-bit wraparound.
        noise = noise * 1664525u + 1013904223u;
        // Drops the low 8 bits, then scales the remaining 24 to the range from -1 up to just under
        // 1.
        const double white = (static_cast<double>(noise >> 8) / (1u << 24)) * 2.0 - 1.0;
        // The pitch falls during the hit. The frequency is the derivative of (90 - 120t)t, which
        // is 90 - 240t: 90 Hz at the start and 30 Hz at 0.25 s.
        const double thump = std::sin(kTau * (90 - 120 * t) * t);
        // The decay reaches exp(-4.5), about 0.01, at the end of the buffer, so the cut there is
        // barely heard.
        s[i] = static_cast<float>((0.6 * thump + 0.35 * white) * std::exp(-18 * t));
    }
    return Make("Impact", std::move(s));
}

AudioClipPtr MakeJingle() {
    auto s = Silence(1.25);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C, rising
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.18 s apart and last 0.2 s, so each runs 0.02 s into the next. The long
        // last one ends at 0.54 + 0.65 = 1.19 s, inside the 1.25 s buffer.
        const double len = i == 3 ? 0.65 : 0.2;
        AddTone(s, 0.18 * i, len, notes[i], 0.35f, i == 3 ? 3.0 : 6.0);
        // A quieter octave above each note, decaying faster than the note itself.
        AddTone(s, 0.18 * i, len, notes[i] * 2, 0.1f, 8.0);
    }
    return Make("Jingle", std::move(s));
}

AudioClipPtr MakeMenuMusic() {
    // 8 s at 120 beats per minute: a bass line and an arpeggio, all notes inside the loop.
    auto s = Silence(8.0);
    const double bass[] = {130.81, 110.0, 87.31, 98.0};  // C A F G
    const double arp[][3] = {{261.63, 329.63, 392.0},
                             {220.0, 261.63, 329.63},
                             {174.61, 220.0, 261.63},
                             {196.0, 246.94, 293.66}};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 2.0;
        for (int beat = 0; beat < 4; ++beat)
            AddTone(s, barStart + beat * 0.5, 0.45, bass[bar], 0.25f, 4.0);
        // Eight notes a bar cycle through the three chord tones, the second half an octave higher:
        // tones 0 1 2 0, then 1 2 0 1 doubled. The last note of the last bar ends at 7.75 + 0.22 =
        // 7.97 s.
        for (int n = 0; n < 8; ++n)
            AddTone(s, barStart + n * 0.25, 0.22, arp[bar][n % 3] * (n >= 4 ? 2 : 1), 0.12f, 7.0);
    }
    return Make("MenuMusic", std::move(s));
}

struct Entry {
    const char* name;
    std::function<AudioClipPtr()> make;
};

// The names here are the lookup keys and must match the strings the accessors below pass to
// ByName, or those return nullptr.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {"EngineHum", MakeEngineHum},
        {"Beep",
         [] {
             auto s = Silence(0.15);
             AddTone(s, 0, 0.15, 880, 0.5f, 6);
             return Make("Beep", s);
         }},
        {"GoBeep",
         [] {
             auto s = Silence(0.5);
             AddTone(s, 0, 0.5, 1320, 0.5f, 3);
             return Make("GoBeep", s);
         }},
        {"Impact", MakeImpact},
        {"Jingle", MakeJingle},
        {"Click",
         [] {
             auto s = Silence(0.04);
             AddTone(s, 0, 0.04, 2000, 0.4f, 60);
             return Make("Click", s);
         }},
        {"MenuMusic", MakeMenuMusic},
    };
    return table;
}

}  // namespace

AudioClipPtr ByName(std::string_view name) {
    static std::mutex mutex;
    static std::vector<std::pair<std::string, AudioClipPtr>> made;
    // Held while a clip is being built too, so two threads asking for the same clip get one shared
    // object. The builders must not call ByName themselves, as this mutex is not recursive.
    std::lock_guard lock(mutex);
    for (auto& [n, clip] : made)
        if (n == name) return clip;
    for (const Entry& e : Table()) {
        if (name == e.name) {
            // Only known names are stored, so asking for unknown ones does not grow the cache.
            made.emplace_back(e.name, e.make());
            return made.back().second;
        }
    }
    return nullptr;
}

AudioClipPtr EngineHum() {
    return ByName("EngineHum");
}
AudioClipPtr Beep() {
    return ByName("Beep");
}
AudioClipPtr GoBeep() {
    return ByName("GoBeep");
}
AudioClipPtr Impact() {
    return ByName("Impact");
}
AudioClipPtr Jingle() {
    return ByName("Jingle");
}
AudioClipPtr Click() {
    return ByName("Click");
}
AudioClipPtr MenuMusic() {
    return ByName("MenuMusic");
}

}  // namespace clips
}  // namespace eng
