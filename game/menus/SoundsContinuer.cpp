/*
 * The first instance claims the static Instance and survives scene loads; a later copy destroys
 * its own object. The survivor then checks the active scene's name every frame to set its volume
 * and to find out when to destroy itself.
 */
#include "game/menus/SoundsContinuer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"

void SoundsContinuer::Awake() {
    if (Instance && Instance.get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
    if (!source) source = gameObject().GetComponent<eng::AudioSource>();
}

void SoundsContinuer::Update() {
    const std::string active = engine().scenes().GetActiveScene().name;
    if (auto* s = source.get())
        s->volume = active == "PlayerSelection" ? kSelectionVolume : kMenuVolume;
    if (active == SceneName(sceneInWhichObjIsToBeDestroyed)) world().Destroy(&gameObject());
}
