#pragma once
// The zigzag run's car: drives forward on its own, steers to the heading the last tap chose,
// loses a life when a road edge sends it "Die", stores the last checkpoint it passed for a
// revive, and shows the lives left with three hearts.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"

class UlkPlayer : public eng::Component {
public:
    eng::Ref<eng::GameObject> gameController;  // found by the tag "GameController"
    float speed = 5;          // units per second; the car moves only while this is 6 or less
    float turnSpeed = 100;    // steering rate factor
    float turnDirection = 0;  // target heading, degrees (0 or 90)
    std::vector<eng::Ref<eng::GameObject>> wheels;  // the first two steer like the body
    eng::Template deathEffect;
    std::string animationVictory = "PlayerVictory";
    bool isVictorious = false;
    std::vector<eng::AudioClipPtr> soundTurn;  // one at random on every turn
    std::string soundSourceTag = "GameController";
    eng::Ref<eng::GameObject> soundSource;
    std::vector<eng::Ref<eng::GameObject>> hearts;  // three: the lives display
    int deathCounter = 0;                           // copy of the stored "DeathCounter"

    static constexpr float kMaxMovingSpeed = 6;
    static constexpr float kSnapAngle = 5;  // degrees: closer than this the body snaps
    static constexpr int kLives = 3;

    static inline eng::Ref<UlkPlayer> instance;  // the car created last

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    void SetTurn(float direction);
    void Die(int deathType);
    void Victory();

    // The signed smallest angle from `from` to `to`, degrees in [-180, 180].
    static float DeltaAngle(float from, float to);

private:
    void ShowHearts(int lost);
};
