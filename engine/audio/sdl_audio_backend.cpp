/*
 * Game-side calls append commands to queued_, Commit moves them as one batch into inbox_, and Mix
 * applies them before it adds up the voices. A change is therefore heard only after Commit, from
 * the next buffer on. Commands keep their order through both queues, so a start followed by a stop
 * of the same id leaves no voice. Voices live only on the mixing side, which drops the ones that
 * have played out.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void Callback(void* user, Uint8* stream, int bytes) {
    // One stereo frame is two 4-byte floats, so a buffer of 8192 bytes is 1024 frames.
    static_cast<SdlAudioBackend*>(user)->Mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(float)));
}
// The sound library of Linux desktops prints its own lines to the terminal for every device it
// cannot find (eight or nine on a machine with no sound card). The failure reaches us through
// SDL's error anyway, so its printer is silenced; the game logs one line of its own.
void IgnoreSoundLibraryLine(const char*, int, const char*, int, const char*, ...) {}

void SilenceSoundLibraryPrinter() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool done = false;
    if (done) return;
    // Set before the load is tried, so a machine without the library is not probed again at the
    // next Open.
    done = true;
    // RTLD_NOLOAD gives a handle only when the library is already in the process; otherwise the
    // next call loads it, so the handler is in place before SDL first uses it.
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (lib == nullptr) lib = ::dlopen("libasound.so.2", RTLD_NOW);
    if (lib == nullptr) return;
    auto set = reinterpret_cast<int (*)(Handler)>(::dlsym(lib, "snd_lib_error_set_handler"));
    if (set != nullptr) set(IgnoreSoundLibraryLine);
    // The library stays loaded: SDL uses it, and the handler must outlive every call.
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    SilenceSoundLibraryPrinter();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The object must exist before the device opens because its address goes to the callback.
    // Returning the unique_ptr moves only the pointer, so that address stays valid.
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms per buffer
    want.callback = Callback;
    want.userdata = b.get();
    // No allowed changes: SDL converts to the device's format behind our back.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // With device_ still 0 the destructor skips its cleanup, so the subsystem is shut down here to
    // balance the init above.
    if (b->device_ == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so rate_ is in place before the callback can first run Mix.
    b->rate_ = have.freq;
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::StartVoice(VoiceId id, const VoiceParams& params, double startSeconds) {
    queued_.push_back({Command::Start, id, params, startSeconds});
}

void SdlAudioBackend::UpdateVoice(VoiceId id, float volume, float pitch, bool loop) {
    // An update leaves the clip empty; ApplyLocked copies just the three fields set here.
    Command c{Command::Update, id, {}, 0};
    c.params.volume = volume;
    c.params.pitch = pitch;
    c.params.loop = loop;
    queued_.push_back(std::move(c));
}

void SdlAudioBackend::StopVoice(VoiceId id) {
    queued_.push_back({Command::Stop, id, {}, 0});
}

void SdlAudioBackend::SetListener(float volume, bool paused) {
    Command c{Command::Listener, 0, {}, 0};
    c.params.volume = volume;
    // The listener command has no pause field of its own and carries the flag in loop.
    c.params.loop = paused;
    queued_.push_back(std::move(c));
}

void SdlAudioBackend::Commit() {
    // queued_ belongs to the calling thread, so a frame without changes returns without competing
    // for the lock.
    if (queued_.empty()) return;
    std::lock_guard lock(mutex_);
    inbox_.insert(inbox_.end(), std::make_move_iterator(queued_.begin()),
                  std::make_move_iterator(queued_.end()));
    queued_.clear();
}

uint64_t SdlAudioBackend::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

float SdlAudioBackend::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

// The caller holds mutex_.
void SdlAudioBackend::ApplyLocked(const Command& c) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == c.id; });
    switch (c.kind) {
        case Command::Start: {
            // Mix relies on this: every voice has a clip with at least one sample, so its fmod
            // never divides by zero.
            if (!c.params.clip || c.params.clip->samples().empty()) return;
            // The offset becomes a position in clip samples: 0.5 s into a 44100 Hz clip is cursor
            // 22050. A start on an id that is already playing replaces that voice.
            Voice v{c.id, c.params, c.startSeconds * c.params.clip->sampleRate()};
            if (it != voices_.end())
                *it = std::move(v);
            else
                voices_.push_back(std::move(v));
            break;
        }
        case Command::Update:
            // The voice may have played out and been erased by Mix before this update arrived.
            if (it == voices_.end()) return;
            it->params.volume = c.params.volume;
            it->params.pitch = c.params.pitch;
            it->params.loop = c.params.loop;
            break;
        case Command::Stop:
            if (it != voices_.end()) voices_.erase(it);
            break;
        case Command::Listener:
            listenerVolume_ = c.params.volume;
            listenerPaused_ = c.params.loop;
            break;
    }
}

void SdlAudioBackend::Mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start at zero; the zeros are also the silence
    // heard while paused.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (const Command& c : inbox_) ApplyLocked(c);
    inbox_.clear();
    framesMixed_ += static_cast<uint64_t>(frames);
    // Commands are already applied and the frames counted, but no cursor moves, so voices resume
    // where they stopped.
    if (listenerPaused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        const auto& samples = it->params.clip->samples();
        const double n = static_cast<double>(samples.size());
        // Clip samples advanced per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device
        // steps by 0.5. A negative pitch counts as 0 and holds the cursor still.
        const double step = std::max(0.0f, it->params.pitch) *
                            static_cast<double>(it->params.clip->sampleRate()) / rate_;
        const float gain = it->params.volume * listenerVolume_;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            if (it->cursor >= n) {
                if (!it->params.loop) {
                    ended = true;
                    break;
                }
                // The remainder keeps the fraction past the end, so 100.5 in a clip of 100 samples
                // goes on at 0.5. It also copes with a step longer than the whole clip.
                it->cursor = std::fmod(it->cursor, n);
            }
            // Linear interpolation between neighbours; a loop wraps to its first sample.
            const size_t i = static_cast<size_t>(it->cursor);
            const double frac = it->cursor - static_cast<double>(i);
            // Cursor 10.25 blends three quarters of sample 10 with one quarter of sample 11. On
            // the last sample of a voice that does not loop, j equals i, which avoids reading past
            // the end.
            const size_t j = i + 1 < samples.size() ? i + 1 : (it->params.loop ? 0 : i);
            const float s =
                static_cast<float>(samples[i] + (samples[j] - samples[i]) * frac) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            it->cursor += step;
        }
        it = ended ? voices_.erase(it) : it + 1;
    }
    // Clamping waits until all voices are summed: 0.8 and 0.7 make 1.5, written as 1. The peak is
    // taken after the clamp, so it cannot exceed 1, and it never falls.
    for (int k = 0; k < 2 * frames; ++k) {
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
        peak_ = std::max(peak_, std::fabs(out[k]));
    }
}

}  // namespace eng
