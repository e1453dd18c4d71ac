#pragma once
// The zigzag run's first hint: the first time a new player's car reaches it, the game freezes
// on the message until the first tap, which turns the car (the controller calls
// MessageRight). Shown once per installation ("Tut" 0 -> 1).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class TutorialTrigger : public eng::Component {
public:
    eng::Ref<eng::GameObject> firstMessage;
    eng::Ref<eng::GameObject> Trigger1;

    static constexpr float kFreezeDelay = 0.1f;  // seconds of game time

    static inline eng::Ref<TutorialTrigger> instance;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void MessageRight();

private:
    void Freeze();
};
