#include "game/stunt/MovingPlatform.h"

#include "engine/anim/animation_player.h"
#include "engine/core/transform.h"
#include "game/core/GameManager.h"
#include "game/stunt/StuntPhysics.h"

void MovingPlatform::Start() {
    _animator = gameObject().GetComponentInParent<eng::AnimationPlayer>();
}

eng::GameObject& MovingPlatform::CaughtObject(eng::GameObject& other) {
    // The collider's root, but no higher than a platform: a car still riding another platform
    // has that platform's root, which is not ours to carry.
    eng::Transform* t = &other.transform();
    while (t->parent() && !t->parent()->gameObject().GetComponent<MovingPlatform>())
        t = t->parent();
    return t->gameObject();
}

void MovingPlatform::TriggerEntered(eng::GameObject& other) {
    if (other.layer() != kVehicleLayer || objectCatched) return;
    auto& caught = CaughtObject(other);
    objectCatched = &caught;
    auto& physics = StuntPhysics::Get();
    if (physics.HasBody(caught)) physics.SetVelocity(caught, {});
    caught.transform().SetParent(&transform());
    if (_animator) _animator->SetEnabled(true);
}

void MovingPlatform::TriggerExited(eng::GameObject& other) {
    if (other.layer() != kVehicleLayer) return;
    GameManager::CustomDebugLog("Trigger Exit with " + other.name + " " +
                                std::to_string(other.layer()));
    // Only the carried object's own leaving lets it go: driven off, thrown off, or hidden by
    // the level's reset while it moves the car back.
    if (objectCatched && other.transform().IsChildOf(objectCatched->transform())) Release();
}

void MovingPlatform::Release() {
    eng::GameObject* caught = objectCatched.get();
    objectCatched = {};
    if (caught && caught->transform().parent() == &transform())
        caught->transform().SetParent(nullptr);
}
