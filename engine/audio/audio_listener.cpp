/*
 * Forwards each static call to the audio system of the engine that is current at that moment.
 * Nothing is stored or cached here, so a change of current engine also changes the volume and
 * pause seen.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace eng {

namespace {
AudioSystem* System() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

float AudioListener::volume() {
    auto* s = System();
    return s ? s->volume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (auto* s = System()) s->SetVolume(v);
}

bool AudioListener::pause() {
    auto* s = System();
    return s ? s->paused() : false;
}

void AudioListener::SetPause(bool paused) {
    if (auto* s = System()) s->SetPaused(paused);
}

}  // namespace eng
