/*
 * Checks sound from the generated clips up to the device. Most tests change a source, run some
 * frames so the audio system can pass the change on, and then compare the null backend's record
 * with what the source reports. The SDL tests open a backend on a driver picked through an
 * environment variable, set just around the opening, and wait in wall time for its thread to mix.
 * The last test drives a crowd of sources with random operations and checks the device against a
 * simple model after each frame.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "audio/audio_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "support/headless_engine.h"

using eng::AudioListener;
namespace clips = eng::clips;

TEST(AudioClipTest, GeneratedClipsAreAudibleAndShared) {
    struct Row {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // Equal bounds pin a length: EngineHum must last 1.0 s to within 1e-6, while Beep may last
    // from 0.1 to 0.2 s.
    const Row rows[] = {{"EngineHum", 1.0, 1.0}, {"Beep", 0.1, 0.2},   {"GoBeep", 0.3, 0.6},
                        {"Impact", 0.2, 0.3},    {"Jingle", 1.0, 1.4}, {"Click", 0.02, 0.06},
                        {"MenuMusic", 8.0, 8.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto c = clips::ByName(r.name);
        // An unknown name gives null, so the test has to stop here before c is dereferenced.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), r.name);
        EXPECT_GE(c->length(), r.minSeconds - 1e-6);
        EXPECT_LE(c->length(), r.maxSeconds + 1e-6);
        float peak = 0;
        // Absolute values let a negative swing count towards the peak as much as a positive one.
        for (float s : c->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(clips::ByName(r.name), c);  // made once
    }
    EXPECT_EQ(clips::ByName("NoSuchClip"), nullptr);
}

TEST_F(AudioFixture, ClipPlaysUntilItEndsUnlessLooping) {
    struct Row {
        bool loop;
        double after;
        bool playing;
    };
    // Beep lasts 0.15 s.
    const Row rows[] = {{false, 0.1, true}, {false, 0.25, false}, {true, 2.0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "loop " << r.loop << " after " << r.after);
        source_->clip = clips::Beep();
        source_->loop = r.loop;
        source_->Play();
        Run(r.after);
        EXPECT_EQ(source_->isPlaying(), r.playing);
        EXPECT_EQ(record().IsClipPlaying("Beep"), r.playing);
        if (r.loop) {
            // The time wraps with the loop: after 2.0 s, over thirteen passes of 0.15 s, it still
            // reads less than one length.
            EXPECT_LT(source_->time(), 0.15);
        }
        // The rows share one source, so each has to leave it silent for the next.
        source_->Stop();
        Run(0.05);
        EXPECT_FALSE(record().IsClipPlaying("Beep"));
    }
}

TEST_F(AudioFixture, PlayRestartsTheClipInsteadOfLayeringIt) {
    source_->clip = clips::MenuMusic();
    source_->Play();
    Run(1.0);
    EXPECT_NEAR(source_->time(), 1.0, 0.05);
    source_->Play();
    Run(0.1);
    // A restart puts the time at about 0.1 s; a Play that was ignored would leave it near 1.1 s.
    EXPECT_LT(source_->time(), 0.2);
    EXPECT_EQ(record().PlayingClips(), std::vector<std::string>{"MenuMusic"});
}

TEST_F(AudioFixture, OneShotsLayerOverTheClipAndAreRecorded) {
    source_->clip = clips::EngineHum();
    source_->loop = true;
    source_->volume = 0.5f;
    source_->Play();
    source_->PlayOneShot(clips::Impact(), 0.5f);
    source_->PlayOneShot(clips::Click());
    // Short enough that Impact, at least 0.2 s long, still sounds when its volume is read.
    Run(0.02);
    EXPECT_EQ(record().oneShotsFired(), (std::vector<std::string>{"Impact", "Click"}));
    // A one-shot's own scale is multiplied by the source's volume: 0.5 * 0.5 = 0.25. The hum has
    // the source's 0.5 alone.
    EXPECT_FLOAT_EQ(record().VolumeOf("Impact"), 0.25f);
    EXPECT_FLOAT_EQ(record().VolumeOf("EngineHum"), 0.5f);
    Run(0.5);  // both one-shots are over, the hum goes on
    EXPECT_EQ(record().PlayingClips(), std::vector<std::string>{"EngineHum"});
    // The list of fired one-shots is a history: it keeps both entries after the sounds have ended.
    EXPECT_EQ(record().oneShotsFired().size(), 2u);
    source_->Stop();
    Run(0.02);
    EXPECT_TRUE(record().PlayingClips().empty());
}

TEST_F(AudioFixture, VolumeAndPitchChangesReachTheVoice) {
    source_->clip = clips::EngineHum();
    source_->loop = true;
    source_->Play();
    Run(0.1);
    source_->volume = 0.3f;
    source_->pitch = 1.8f;
    Run(0.02);
    // The voice is taken with begin(), which needs the map to hold one; the later checks look it
    // up again after each run instead of keeping v.
    ASSERT_EQ(record().voices().size(), 1u);
    const auto& v = record().voices().begin()->second;
    EXPECT_FLOAT_EQ(v.volume, 0.3f);
    EXPECT_FLOAT_EQ(v.pitch, 1.8f);
    // Mute sends volume 0 to the device but leaves the source's own volume alone, which is why
    // unmuting brings back 0.3.
    source_->mute = true;
    Run(0.02);
    EXPECT_FLOAT_EQ(record().voices().begin()->second.volume, 0.0f);
    source_->mute = false;
    Run(0.02);
    EXPECT_FLOAT_EQ(record().voices().begin()->second.volume, 0.3f);
    // Pitch is a playback rate: at 1.8 one second of real time plays 1.8 s of the loop.
    const double before = source_->time();
    Run(0.25);
    // 0.25 s at pitch 1.8 advances 0.45 s. The hum is 1.0 s long and may wrap in between: going
    // from 0.9 to 0.35 gives -0.55, and adding 1.0 before the fmod turns that into 0.45.
    EXPECT_NEAR(std::fmod(source_->time() - before + 1.0, 1.0), 0.45, 0.04);
}

TEST_F(AudioFixture, ListenerPauseFreezesEverySoundAndVolumeIsGlobal) {
    source_->clip = clips::Jingle();
    source_->Play();
    Run(0.5);
    AudioListener::SetVolume(0.4f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // A frame has to pass for the pause to take hold before the frozen time is read.
    Run(0.02);
    const double frozen = source_->time();
    Run(3.0);  // longer than the jingle: paused, it must not end
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_DOUBLE_EQ(source_->time(), frozen);
    EXPECT_TRUE(record().listenerPaused());
    EXPECT_FLOAT_EQ(record().listenerVolume(), 0.4f);
    AudioListener::SetPause(false);
    // The jingle lasts at most 1.4 s and 0.5 s had played before the pause, so one more second is
    // enough to end it.
    Run(1.0);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FALSE(record().listenerPaused());
    // Volumes above 1 are clamped: 7 reads back as 1.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioFixture, TimeScaleDoesNotSlowSound) {
    source_->clip = clips::MenuMusic();
    source_->Play();
    // Scaled game time stands still at 0, so the second of playback below must come from unscaled
    // time.
    engine_->clock().SetTimeScale(0);
    Run(1.0);
    EXPECT_NEAR(source_->time(), 1.0, 0.05);
}

TEST_F(AudioFixture, DisablingOrDestroyingTheObjectSilencesIt) {
    for (const char* how : {"deactivate", "disable", "destroy"}) {
        SCOPED_TRACE(how);
        // Each way of silencing gets an object of its own, since a destroyed one cannot be used
        // again. The hum loops, so it does not end by itself during the test.
        auto* go = engine_->world().Create(std::string("Horn-") + how);
        auto* src = go->AddComponent<eng::AudioSource>();
        src->clip = clips::EngineHum();
        src->loop = true;
        src->Play();
        Run(0.1);
        // Without this, a sound that never started would pass the check for silence below.
        ASSERT_TRUE(record().IsClipPlaying("EngineHum"));
        if (std::string(how) == "deactivate") go->SetActive(false);
        if (std::string(how) == "disable") src->SetEnabled(false);
        if (std::string(how) == "destroy") engine_->world().Destroy(go);
        Run(0.1);
        EXPECT_FALSE(record().IsClipPlaying("EngineHum"));
    }
}

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheObject) {
    auto* go = engine_->world().Create("Music");
    // The object is inactive while its source is set up, so it does not wake before the clip and
    // playOnAwake are in place.
    go->SetActive(false);
    auto* src = go->AddComponent<eng::AudioSource>();
    src->clip = clips::MenuMusic();
    src->playOnAwake = true;
    Run(0.1);
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true);
    Run(0.1);
    EXPECT_TRUE(record().IsClipPlaying("MenuMusic"));
}

TEST_F(AudioFixture, PausedSourceResumesWhereItStopped) {
    source_->clip = clips::MenuMusic();
    source_->Play();
    Run(1.0);
    source_->Pause();
    Run(0.02);
    const double at = source_->time();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FALSE(record().IsClipPlaying("MenuMusic"));
    Run(1.0);
    source_->UnPause();
    Run(0.02);
    ASSERT_TRUE(record().IsClipPlaying("MenuMusic"));
    // A paused clip leaves the record, and resuming starts a voice partway in. It must start at
    // the paused position, about 1 s, and not at the 2 s it would have reached had the silent
    // second counted.
    EXPECT_NEAR(record().voices().begin()->second.startSeconds, at, 1e-9);
}

TEST_F(AudioFixture, LeastImportantVoicesAreCulledBeyondTheLimit) {
    std::vector<eng::AudioSource*> crowd;
    // The crowd alone is eight over the limit, and the jingle below makes it nine.
    for (int i = 0; i < eng::AudioSystem::kMaxVoices + 8; ++i) {
        auto* s = engine_->world().Create("Crowd")->AddComponent<eng::AudioSource>();
        s->clip = clips::EngineHum();
        s->loop = true;
        s->priority = 200;
        s->Play();
        crowd.push_back(s);
    }
    source_->clip = clips::Jingle();
    // Lower numbers rank higher, so 0 puts the jingle ahead of the crowd's 200.
    source_->priority = 0;
    source_->Play();
    Run(0.1);
    EXPECT_EQ(record().voices().size(), static_cast<size_t>(eng::AudioSystem::kMaxVoices));
    EXPECT_TRUE(record().IsClipPlaying("Jingle"));
    // Among equals the newest sound: the first nine of the crowd were culled. Once twenty
    // of the others stop they come back, where their playback has got to.
    for (int i = 20; i < static_cast<int>(crowd.size()); ++i) crowd[i]->Stop();
    Run(0.1);
    // What is left is the first twenty of the crowd and the jingle, which lasts at least 1.0 s and
    // is only about 0.2 s in.
    EXPECT_EQ(record().voices().size(), 21u);
    int resumed = 0;
    // A culled source's playback goes on unheard, so the nine return about 0.1 s into the hum.
    // Voices that sounded from the beginning started near 0, and the 0.05 threshold tells the two
    // apart.
    for (auto& [id, v] : record().voices()) resumed += v.startSeconds > 0.05;
    EXPECT_EQ(resumed, 9);
}

TEST(AudioSystemTest, NoDeviceFallsBackToNullWithOneWarning) {
    // SDL knows no driver of this name, so opening a device fails. The variable is unset again
    // below to keep it from later tests in this process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture log;
    // The capture must exist before the system, which opens its backend while being constructed.
    eng::AudioSystem sys(false);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(sys.backend().name(), "null");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST(AudioSystemTest, HeadlessOpensNoDevice) {
    eng::LogCapture log;
    eng::AudioSystem sys(true);
    EXPECT_STREQ(sys.backend().name(), "null");
    // A line of any level fails this, not just a warning: here the missing device was asked for.
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Waits up to `limit` wall seconds for the audio thread to mix at least `frames` frames.
static bool WaitForMix(const eng::SdlAudioBackend& b, uint64_t frames, double limit) {
    // One try every 10 ms: a limit of 5.0 gives 500 tries, about 5 s. The backend's count is a
    // running total, so a caller who wants further frames adds them to the current framesMixed().
    for (int i = 0; i < static_cast<int>(limit * 100); ++i) {
        if (b.framesMixed() >= frames) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SdlAudioBackendTest, DummyDriverOpensAndMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto b = eng::SdlAudioBackend::Open(&error);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(b, nullptr) << error;
    b->StartVoice(1, {clips::EngineHum(), 0.8f, 1.5f, true, false}, 0);
    b->StartVoice(2, {clips::Impact(), 1.0f, 1.0f, false, true}, 0);
    b->Commit();
    EXPECT_TRUE(WaitForMix(*b, 8192, 5.0));
    b->UpdateVoice(1, 0.2f, 0.5f, true);
    b->StopVoice(2);
    b->Commit();
    // Counted from the present total, so it passes only if mixing goes on after the update and the
    // stop.
    EXPECT_TRUE(WaitForMix(*b, b->framesMixed() + 4096, 5.0));
}

TEST(SdlAudioBackendTest, DiskDriverWritesTheMixedClip) {
    // The process id keeps test processes running at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("skv-audio-disk-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // SDL's disk driver writes the mixed output to the file named here instead of playing it.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    auto b = eng::SdlAudioBackend::Open(&error);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(b, nullptr) << error;
    // Silence first (the listener is paused), then the beep at half volume.
    b->SetListener(1.0f, true);
    b->StartVoice(1, {clips::Beep(), 0.5f, 1.0f, true, false}, 0);
    b->Commit();
    // The pause is lifted only after these frames are mixed, which makes sure the file begins with
    // a silent stretch to check.
    ASSERT_TRUE(WaitForMix(*b, 4096, 5.0));
    EXPECT_EQ(b->peak(), 0.0f);
    b->SetListener(1.0f, false);
    b->Commit();
    ASSERT_TRUE(WaitForMix(*b, b->framesMixed() + 8192, 5.0));
    b.reset();  // closes the file

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    // The file is read as bare floats with no header. A leftover shorter than one float fails the
    // read and is dropped.
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    std::filesystem::remove(file);
    // Guards the ranges below, where begin() + 8192 would run past the end of a shorter vector.
    ASSERT_GT(samples.size(), 8192u);
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::abs(x));
    // The beep's loudest sample is 0.5 before the voice's half volume.
    EXPECT_GT(peak, 0.15f);
    // 0.5 * 0.5 = 0.25 falls between the bounds, while a beep at full volume would reach 0.5 and
    // fail here.
    EXPECT_LT(peak, 0.3f);
    // The paused stretch came out silent.
    EXPECT_EQ(*std::max_element(samples.begin(), samples.begin() + 8192), 0.0f);
    // Largest and smallest both being 0 proves every sample is 0; the largest alone would let
    // negative ones through.
    EXPECT_EQ(*std::min_element(samples.begin(), samples.begin() + 8192), 0.0f);
}

TEST(AudioWithoutSystemTest, PlayingWarnsOnce) {
    eng::Engine e(test_support::HeadlessOptions(std::filesystem::temp_directory_path()));
    eng::LogCapture log;
    auto* src = e.world().Create("Horn")->AddComponent<eng::AudioSource>();
    src->clip = clips::Beep();
    src->Play();
    src->PlayOneShot(clips::Click());
    e.world().Create("Horn2")->AddComponent<eng::AudioSource>()->PlayOneShot(clips::Click());
    // Three sounds from two sources give one warning in all, so it is not repeated per call or per
    // source.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetPause(true);  // nothing to pause: reads the default
    EXPECT_FALSE(AudioListener::pause());
}

TEST(SdlAudioBackendTest, SourcesReachTheDeviceThroughTheSystem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto o = test_support::HeadlessOptions(std::filesystem::temp_directory_path());
    o.headless = false;
    eng::Engine e(o);
    auto& audio = e.AddSystem<eng::AudioSystem>(false);
    unsetenv("SDL_AUDIODRIVER");
    auto* sdl = dynamic_cast<eng::SdlAudioBackend*>(&audio.backend());
    // The cast gives null if the system fell back to the null backend, and sdl is dereferenced
    // below.
    ASSERT_NE(sdl, nullptr);
    auto* src = e.world().Create("Car")->AddComponent<eng::AudioSource>();
    src->clip = clips::EngineHum();
    src->loop = true;
    src->Play();
    for (int i = 0; i < 30; ++i) {
        // Rises from 0.8 to 0.8 + 29 * 0.05 = 2.25, one change per frame.
        src->pitch = 0.8f + i * 0.05f;  // revving up
        e.Step(1.0 / 60);
        // Step advances the engine's time only; the mixing thread needs real time to take up each
        // change.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WaitForMix(*sdl, 8192, 5.0));
    EXPECT_GT(sdl->peak(), 0.1f);
    e.Shutdown();
    // The system itself outlives Shutdown, so audio can still be used here, but sdl must not be:
    // its backend has been replaced.
    EXPECT_STREQ(audio.backend().name(), "null");  // the device is closed at shutdown
}

namespace {

// Holds the system to the backend's protocol: a voice starts once, and only a sounding voice
// is changed or stopped.
class StrictBackend : public eng::NullAudioBackend {
public:
    void StartVoice(eng::VoiceId id, const eng::VoiceParams& p, double at) override {
        // Looked up before the base class records the call, as afterwards a correct start would
        // show the id too.
        EXPECT_EQ(voices().count(id), 0u) << "voice " << id << " started twice";
        NullAudioBackend::StartVoice(id, p, at);
    }
    void UpdateVoice(eng::VoiceId id, float volume, float pitch, bool loop) override {
        EXPECT_EQ(voices().count(id), 1u) << "silent voice " << id << " updated";
        NullAudioBackend::UpdateVoice(id, volume, pitch, loop);
    }
    void StopVoice(eng::VoiceId id) override {
        EXPECT_EQ(voices().count(id), 1u) << "silent voice " << id << " stopped";
        NullAudioBackend::StopVoice(id);
    }
};

}  // namespace

// Many sources started, stopped, paused, re-pitched, re-ranked and destroyed over many frames,
// more of them than there are voices: after every frame the device sounds exactly the best
// ranked of the sounding sources (most important, then the most recently started), each at
// its own volume and pitch.
TEST(AudioSystemTest, ChurnSoundsExactlyTheBestRankedSources) {
    eng::Engine e(test_support::HeadlessOptions(std::filesystem::temp_directory_path()));
    auto& audio = e.AddSystem<eng::AudioSystem>(std::make_unique<StrictBackend>());
    const eng::NullAudioBackend& device = *audio.nullBackend();
    // The test's own model of one source, updated beside each call on it and compared with the
    // device after the frame.
    struct Slot {
        eng::AudioSource* source = nullptr;
        bool playing = false, paused = false, dying = false;
        int started = 0;  // when Play was last called
        int priority = 0;
        float volume = 0, pitch = 1;  // the volume tells the slots apart on the device
    };
    // More than twice the voices, so that enough sources can sound at once to pass the limit even
    // with some stopped or paused.
    constexpr int kSlots = eng::AudioSystem::kMaxVoices * 2 + 16;
    std::vector<Slot> slots(kSlots);
    auto create = [&](int i) {
        auto* s = e.world().Create("Voice" + std::to_string(i))->AddComponent<eng::AudioSource>();
        s->clip = clips::EngineHum();
        // A looping clip does not end by itself, so the model changes only through the operations
        // below.
        s->loop = true;
        // Resets the rest of the slot to its defaults: a replacement starts out silent, whatever
        // its predecessor was doing.
        slots[i] = Slot{s};
        // Slot 0 gets 1/128 and slot 63 gets 0.5. Multiples of 1/128 are exact in a float and
        // differ between slots, so they work as map keys. They stay within 1 as long as kSlots is
        // at most 128.
        slots[i].volume = s->volume = static_cast<float>(i + 1) / 128.0f;
        // Four levels, 0 to 192, shared by many slots, so that start order often has to settle a
        // tie.
        slots[i].priority = s->priority = 64 * (i % 4);
    };
    for (int i = 0; i < kSlots; ++i) create(i);
    const float pitches[] = {0.5f, 1.0f, 1.5f, 2.5f};
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        // The fixed seed makes every run repeat the same operations. The unsigned product wraps by
        // definition, and the shift drops the low bits, which repeat soonest in this kind of
        // generator.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int serial = 0, culledFrames = 0;
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int op = 0; op < 4; ++op) {
            const int i = static_cast<int>(next(kSlots));
            Slot& s = slots[i];
            // Already destroyed in this frame, so its source gets no more calls; the slot is
            // refilled after the comparison.
            if (s.dying) continue;
            switch (next(7)) {
                case 0:
                // Two of the seven cases play, against one that stops, which keeps the crowd
                // large.
                case 1:
                    s.source->Play();
                    s.playing = true;
                    s.paused = false;
                    // Playing again counts as a new start, so a source that already sounds moves
                    // ahead of its equals.
                    s.started = ++serial;
                    break;
                case 2:
                    s.source->Stop();
                    s.playing = s.paused = false;
                    break;
                case 3:
                    s.source->Pause();
                    // Pausing a source that is not playing does nothing, so a later Play or
                    // UnPause finds no pause left over.
                    s.paused = s.playing;
                    break;
                case 4:
                    s.source->UnPause();
                    // The start number stays, so a resumed source comes back at its old rank, not
                    // as the newest.
                    s.paused = false;
                    break;
                case 5:
                    s.pitch = s.source->pitch = pitches[next(4)];
                    s.priority = s.source->priority = static_cast<int>(next(4)) * 64;
                    break;
                case 6:
                    e.world().Destroy(&s.source->gameObject());
                    s.dying = true;  // sounds on to the end of this frame
                    break;
            }
        }
        e.Step(1.0 / 60);

        std::vector<const Slot*> sounding;
        for (const Slot& s : slots)
            if (s.playing && !s.paused) sounding.push_back(&s);
        // Each Play hands out a new number, so no two sounding slots tie and the cut at the limit
        // has one right answer.
        std::sort(sounding.begin(), sounding.end(), [](const Slot* a, const Slot* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->started > b->started;
        });
        if (sounding.size() > static_cast<size_t>(eng::AudioSystem::kMaxVoices)) {
            sounding.resize(eng::AudioSystem::kMaxVoices);
            ++culledFrames;
        }
        std::map<float, float> expected, heard;  // volume -> pitch
        for (const Slot* s : sounding) expected[s->volume] = s->pitch;
        for (const auto& [id, v] : device.voices()) heard[v.volume] = v.pitch;
        // Exact float equality: each volume and pitch must reach the device unaltered.
        ASSERT_EQ(heard, expected);
        // Two voices at one volume would fall on the same key in heard, so the number of voices is
        // compared as well.
        ASSERT_EQ(device.voices().size(), sounding.size());

        // Done after the comparison, because a destroyed source still counts as sounding in the
        // frame that destroys it.
        for (int i = 0; i < kSlots; ++i)
            if (slots[i].dying) create(i);  // gone with the frame's end: a new source in its place
    }
    EXPECT_GT(culledFrames, 100);  // the crowd went past the voices often
}
