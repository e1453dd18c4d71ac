/*
 * Turns messages into car state and applies that state each frame. SetTurn only stores a heading,
 * which Update then steers the body and wheels towards while it drives forward; Victory stops both
 * through a flag. The stored "DeathCounter" carries lost lives from run to run: Start reads it,
 * Die rereads and raises it, and Update clears it after a revive without touching the member, so
 * the stored value is the one that counts.
 */
#include "game/zigzag/UlkPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/zigzag/UlkGameController.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

float UlkPlayer::DeltaAngle(float from, float to) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: from 350 to
    // 0 gives -350, then 10, the short way round.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

void UlkPlayer::Awake() {
    instance = this;
    OnMessage("SetTurn", [this](double d) { SetTurn(static_cast<float>(d)); });
    OnMessage("Die", [this](double type) { Die(static_cast<int>(type)); });
    OnMessage("Victory", [this] { Victory(); });
}

void UlkPlayer::Start() {
    gameController = world().FindWithTag("GameController");
    // An empty tag leaves soundSource as it was set from outside.
    if (!soundSourceTag.empty()) soundSource = world().FindWithTag(soundSourceTag);
    auto& store = engine().settings();
    deathCounter = store.GetInt("DeathCounter", 0);
    // A run after the last life was lost starts with all three again.
    if (deathCounter >= kLives) {
        store.SetInt("DeathCounter", 0);
        ShowHearts(0);
    } else {
        ShowHearts(std::max(0, deathCounter));
    }
}

void UlkPlayer::ShowHearts(int lost) {
    // With one life lost the limit is 2, so hearts 0 and 1 stay on and heart 2 goes off.
    for (int i = 0; i < static_cast<int>(hearts.size()); ++i)
        Show(hearts[static_cast<size_t>(i)], i < kLives - lost);
}

void UlkPlayer::Update() {
    auto* c = UlkGameController::instance.get();
    if (eng::Time::timeScale() > 0 && !isVictorious) {
        const float dt = eng::Time::deltaTime();
        // At 60 frames a second 0.0167 * 100 exceeds 1 and is capped, so the turn ends in one
        // frame instead of overshooting. A 5 ms frame gives 0.5 and halves the angle left.
        const float rate = std::min(1.0f, dt * turnSpeed);
        // While Isrevivesagain is set the car holds its heading but still drives.
        const bool steering = !(c && c->Isrevivesagain);
        auto& t = transform();
        if (steering) {
            eng::Vector3 e = t.eulerAngles();
            const float d = DeltaAngle(e.y, turnDirection);
            const float yaw = std::fabs(d) > kSnapAngle ? e.y + d * rate : turnDirection;
            t.SetEulerAngles({e.x, yaw, e.z});
        }
        if (speed <= kMaxMovingSpeed) t.SetPosition(t.position() + t.forward() * (speed * dt));
        if (steering)
            for (size_t i = 0; i < wheels.size() && i < 2; ++i) {
                if (!wheels[i]) continue;
                auto& wt = wheels[i]->transform();
                eng::Vector3 e = wt.eulerAngles();
                wt.SetEulerAngles({e.x, e.y + DeltaAngle(e.y, turnDirection) * rate, e.z});
            }
    }
    // After a revive's "GO" the lives are full again for the rest of the run.
    if (c && c->Isrevives) {
        ShowHearts(0);
        engine().settings().SetInt("DeathCounter", 0);
    }
}

void UlkPlayer::SetTurn(float direction) {
    // Stored before the sound checks, so a car without a source or clips still steers.
    turnDirection = direction;
    if (!soundSource || soundTurn.empty()) return;
    if (auto* source = soundSource->GetComponent<eng::AudioSource>()) {
        int i = engine().random().Range(0, static_cast<int>(soundTurn.size()));
        source->PlayOneShot(soundTurn[static_cast<size_t>(i)]);
    }
}

void UlkPlayer::Die(int /*deathType*/) {
    auto* c = UlkGameController::instance.get();
    if (c && c->counter == 2) c->isdoubleTouch = true;
    auto& store = engine().settings();
    // The count from before this death picks the message: 0 and 1 send "GameOver", 2 sends
    // "GameRevie". Raising it first would bring the revive one life early.
    deathCounter = store.GetInt("DeathCounter", 0);
    if (gameController) {
        // The first two lives lost end the run; the third brings the revive offer.
        if (deathCounter <= 1)
            gameController->SendMessage("GameOver", 2.0);
        else
            gameController->SendMessage("GameRevie", 2.0);
    }
    if (deathEffect) {
        auto* fx = world().Instantiate(deathEffect, transform().position(), transform().rotation());
        if (c) c->instantiatedDeath = fx;
    }
    gameObject().SetActive(false);
    // The count stops at 3, the value at which Start resets it.
    if (deathCounter <= 2) {
        ++deathCounter;
        store.SetInt("DeathCounter", deathCounter);
        ShowHearts(deathCounter);
    }
    store.Save();
}

void UlkPlayer::Victory() {
    isVictorious = true;
    auto* anim = gameObject().GetComponent<eng::AnimationPlayer>();
    if (anim && !animationVictory.empty()) anim->Play(animationVictory);
}

void UlkPlayer::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("CheckPoint")) return;
    auto* c = UlkGameController::instance.get();
    if (!c) return;
    c->RevivePos = other.transform().position();
    c->ReviveRotation = other.transform().rotation();
}
