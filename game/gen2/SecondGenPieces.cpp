/*
 * Turns contacts in a second-generation level into a win, a loss or a coin, and keeps the endless
 * road and its traffic around the player's car. Losses go to GameManagernew; completion, coins,
 * boost and the player's car come from LevelManager1, which is tested before each use, so a scene
 * without one leaves these pieces idle. Road and traffic both measure along z from the car's
 * current position.
 */
#include "game/gen2/SecondGenPieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"

namespace {

// The touching collider may sit on a child part of a vehicle, so tags and identity are compared at
// the top of its hierarchy.
eng::GameObject& Root(eng::GameObject& go) {
    return go.transform().root().gameObject();
}

bool IsPlayer(eng::Collider& other) {
    return Root(other.gameObject()).CompareTag("Player");
}

}  // namespace

void SecondGenFinish::OnTriggerEnter(eng::Collider& other) {
    // The first arrival decides the level. The latch is not reset here, so a vehicle's further
    // colliders, or the loser arriving later, change nothing.
    if (reached_) return;
    eng::GameObject& root = Root(other.gameObject());
    // Compared by address with a root object, so `rival` has to refer to the top of the opponent's
    // hierarchy to match.
    if (rival && &root == rival.get()) {
        reached_ = true;
        GameManagernew::Instance().GameLoose(rivalReason);
        return;
    }
    if (!root.CompareTag("Player")) return;
    reached_ = true;
    if (endCutscene) {
        // Without a controller the cut-scene cannot play, and control falls through to the normal
        // completion below.
        if (auto c = KZT_GameControllernew::Instance) {
            c->PlayEndCutscene();
            return;
        }
    }
    if (auto m = LevelManager1::instance) m->OnCOmplete();
}

void SecondGenFailZone::OnTriggerEnter(eng::Collider& other) {
    if (!IsPlayer(other)) return;
    // A level already lost keeps its first reason.
    GameManagernew& gm = GameManagernew::Instance();
    // A car that falls after the finish has still won.
    if (gm.GameStatus == "Loose" ||
        (KZT_GameControllernew::Instance && KZT_GameControllernew::Instance->levelEnded()))
        return;
    gm.GameLoose(reason);
}

void SecondGenCoin::OnTriggerEnter(eng::Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto m = LevelManager1::instance) m->EndLessCoinReward();
    // Switched off, not destroyed, so EndlessRoad can switch it on again when its segment moves.
    gameObject().SetActive(false);
}

void BoostButtonRelay::Update() {
    auto* input = engine().GetSystem<eng::InputSystem>();
    auto m = LevelManager1::instance;
    if (!input || !m) return;
    // Both inputs are read as edges, so the boost gets one call per press and one per release, not
    // one per frame.
    if (input->GetButtonDown(buttonName) || input->GetKeyDown(eng::KeyCode::N)) m->BoastDown();
    if (input->GetButtonUp(buttonName) || input->GetKeyUp(eng::KeyCode::N)) m->BoastUp();
}

void EndlessRoad::Update() {
    auto m = LevelManager1::instance;
    eng::GameObject* car = m ? m->PlayerCar() : nullptr;
    if (!car || segments.empty()) return;
    const float z = car->transform().position().z;
    for (auto& s : segments) {
        if (!s) continue;
        eng::Vector3 p = s->transform().position();
        // Tests the segment's far end. With the default 100 and 150, a segment at z 0 stays while
        // the car is at 250 and moves once it is past that; in a road of five it lands at 500,
        // right after the last one.
        if (p.z + segmentLength >= z - keepBehind) continue;
        // The segment goes to the front of the road, everything on it back in place.
        p.z += segmentLength * static_cast<float>(segments.size());
        s->transform().SetPosition(p);
        // Only direct children are switched on, so a coin has to hang directly under its segment
        // to return.
        for (int i = 0; i < s->transform().childCount(); ++i)
            s->transform().GetChild(i).gameObject().SetActive(true);
    }
}

void EndlessTraffic::OnEnable() {
    // Speeds run parallel to `cars` and are indexed by the same number, so the list must not grow
    // while the component is enabled.
    speeds_.assign(cars.size(), 0);
    placed_ = false;
}

// For each lane, finds the distance to its nearest active car and takes the lane with the largest.
// From x 0, with cars 50 m ahead in lane 0 and 80 m ahead in lane -4, the empty lane 4 keeps the
// 1e9 start value and wins.
float EndlessTraffic::FreestLane(const eng::Vector3& from) const {
    float best = lanes.empty() ? 0 : lanes[0];
    float bestGap = -1;
    for (float lane : lanes) {
        float gap = 1e9f;
        for (const auto& car : cars) {
            if (!car || !car->activeSelf()) continue;
            const eng::Vector3 p = car->transform().position();
            // A car belongs to a lane within 1.5 m of it. Cars up to 6 m behind still count, so a
            // lane with a car alongside is not taken for free.
            if (std::fabs(p.x - lane) > 1.5f || p.z < from.z - 6) continue;
            gap = std::min(gap, p.z - from.z);
        }
        // Ties go to the lane nearest the car, so it does not weave for nothing.
        if (gap > bestGap + 0.5f || (std::fabs(gap - bestGap) <= 0.5f &&
                                     std::fabs(lane - from.x) < std::fabs(best - from.x))) {
            best = lane;
            bestGap = gap;
        }
    }
    return best;
}

// Treats z as a request and pushes it forward until it is clear of the other active cars. With
// minGap 60, cars at 200 and 250 and a request of 210, it becomes 260, then 310.
void EndlessTraffic::Place(size_t car, float z) {
    auto& go = cars[car];
    if (!go || lanes.empty()) return;
    auto& rnd = engine().random();
    // Never two cars side by side or close behind each other: there is always a lane beside
    // the one taken.
    for (bool clear = false; !clear;) {
        // A push away from one car can bring z close to one already checked, so the scan starts
        // over after each change.
        clear = true;
        for (size_t o = 0; o < cars.size(); ++o) {
            if (o == car || !cars[o] || !cars[o]->activeSelf()) continue;
            if (std::fabs(cars[o]->transform().position().z - z) < minGap) {
                z = cars[o]->transform().position().z + minGap;
                clear = false;
            }
        }
    }
    // The gap was kept against cars in all lanes, so any lane will do.
    const float x = lanes[static_cast<size_t>(rnd.Range(0, static_cast<int>(lanes.size())))];
    go->transform().SetPosition({x, 0.9f, z});
    go->SetActive(true);
    speeds_[car] = rnd.Range(minSpeed, maxSpeed);
}

void EndlessTraffic::FixedUpdate() {
    auto m = LevelManager1::instance;
    eng::GameObject* player = m ? m->PlayerCar() : nullptr;
    if (!player) return;
    const float z = player->transform().position().z;
    auto& rnd = engine().random();
    if (!placed_) {
        placed_ = true;
        // Spreads the first requests evenly: four cars with the default range ask for 140, 210,
        // 280 and 350 m ahead.
        for (size_t i = 0; i < cars.size(); ++i)
            Place(i, z + aheadMin +
                         (aheadMax - aheadMin) * static_cast<float>(i) /
                             static_cast<float>(std::max<size_t>(1, cars.size())));
    }
    const float dt = engine().clock().fixedDeltaTime();
    for (size_t i = 0; i < cars.size(); ++i) {
        auto& go = cars[i];
        if (!go) continue;
        eng::Vector3 p = go->transform().position();
        // Skips the drive step after a move ahead, because p still holds the old position and
        // would put the car back.
        if (p.z < z - 40) {
            Place(i, z + rnd.Range(aheadMin, aheadMax));
            continue;
        }
        // Dividing by 3.6 turns km/h into m/s: 72 km/h is 20 m/s.
        p.z += speeds_[i] / 3.6f * dt;
        if (auto* body = go->GetComponent<eng::Rigidbody>())
            body->MovePosition(p);
        else
            go->transform().SetPosition(p);
    }
}

void TrafficCar::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject || !Root(*collision.gameObject).CompareTag("Player")) return;
    GameManagernew& gm = GameManagernew::Instance();
    // The flag lives in the shared manager, so a hit on a second traffic car does not report
    // another loss.
    if (gm.Crash) return;
    gm.Crash = true;
    gm.GameLoose(reason);
}
