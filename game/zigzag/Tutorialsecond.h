#pragma once
// The zigzag run's second hint: at the next corner the game freezes again on a message that
// asks for the turn back; shown once per installation ("Tut" 1 -> 2).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class Tutorialsecond : public eng::Component {
public:
    eng::Ref<eng::GameObject> Message;
    eng::Ref<eng::GameObject> trigger2;

    static constexpr float kFreezeDelay = 0.1f;  // seconds of game time

    static inline eng::Ref<Tutorialsecond> instance;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void MessageLeft();

private:
    void Freeze();
};
