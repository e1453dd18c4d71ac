/*
 * Eases the magnet towards its target each frame and collects coins on contact.
 */
#include "game/minigames/MagnetActions_CS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/minigames/LanePickup.h"

void MagnetActions_CS::Start() {
    trans = &transform();
}

void MagnetActions_CS::Update() {
    eng::Transform& t = transform();
    // The step is a share of the remaining gap, 3% in a 0.02 s frame, capped at 1 so a long frame
    // cannot overshoot.
    eng::Vector3 p = eng::Vector3::Lerp(t.localPosition(), newPosition,
                                        std::min(1.5f * eng::Time::deltaTime(), 1.0f));
    // Easing alone would only creep closer, so the last stretch snaps.
    if (std::fabs(p.x - newPosition.x) < 0.05f) p = newPosition;
    t.SetLocalPosition(p);
}

void MagnetActions_CS::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& go = other.gameObject();
    if (!go.CompareTag("Coin")) return;
    // A coin the magnet takes is paid like one the car drives through.
    if (auto* coin = go.GetComponent<LanePickup>())
        coin->Collect();
    else
        world().Destroy(&go);
}
