/*
 * The trigger callbacks record which magnet is near, and FixedUpdate turns that into a force on
 * the coin's own rigidbody. Without a rigidbody or a living magnet nothing happens.
 */
#include "game/minigames/CoinActions_CS.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void CoinActions_CS::Start() {
    trans = &transform();
    thisRd = gameObject().GetComponent<eng::Rigidbody>();
}

void CoinActions_CS::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Magnet")) return;
    magnetTrans = &other.gameObject();
    magnetInZone = true;
}

void CoinActions_CS::OnTriggerExit(eng::Collider& other) {
    if (looseMagnet && other.gameObject().CompareTag("Magnet")) magnetInZone = false;
}

void CoinActions_CS::FixedUpdate() {
    if (!magnetInZone || !magnetTrans || !thisRd) return;
    eng::Vector3 d = magnetTrans->transform().position() - transform().position();
    // At almost zero distance there is no usable direction. Beyond it the push does not depend on
    // distance: the defaults give 10 * 5 * 1 = 50.
    if (d.magnitude() < 1e-4f) return;
    thisRd->AddForce(d.normalized() * (distanceStretch * magnetStrength * float(magnetDirection)));
}
