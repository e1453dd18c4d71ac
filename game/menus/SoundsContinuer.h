#pragma once
// Keeps one menu music source playing across the menu scenes: quieter on the selection
// screen, and stopped for good in the scene where menu music must end.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/Scenes.h"

namespace eng {
class AudioSource;
}

class SoundsContinuer : public eng::Component {
public:
    Scenes sceneInWhichObjIsToBeDestroyed = Scenes::GamePlay;
    static inline eng::Ref<SoundsContinuer> Instance;
    eng::Ref<eng::AudioSource> source;  // empty: the source on this object

    static constexpr float kSelectionVolume = 0.2f;
    static constexpr float kMenuVolume = 0.5f;

    void Awake() override;
    void Update() override;
};
