/*
 * Moves cars along a list of stops by setting their transforms directly, not through physics.
 * Update finds newly released cars among the children of `cars`, gives each a Rider record with
 * its own progress, and lets Advance spend the frame's time on it. A car whose body has stopped
 * being kinematic is left to physics, and a crash freezes the others.
 */
#include "game/minigames/RampConveyor.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/minigames/RampPlayerCarHandler.h"

namespace {
bool Carried(const eng::GameObject& car) {
    auto* rb = car.GetComponent<eng::Rigidbody>();
    return !rb || rb->isKinematic();  // a crashed car is a loose body
}
}  // namespace

// With waits of 0, 2 and 0 seconds, a car heading for the second stop counts as busy, and so does
// one holding there, although its `next` is already 2. Once the hold ends it no longer counts.
bool RampConveyor::Busy() const {
    for (const Rider& r : riders_) {
        if (!r.car || !Carried(*r.car)) continue;
        // Heading for a stop at or before the last hold, or holding there.
        for (size_t i = r.next; i < path.size(); ++i)
            if (path[i].waitSeconds > 0) return true;
        if (r.holding) return true;
    }
    return false;
}

void RampConveyor::Update() {
    std::erase_if(riders_, [](const Rider& r) { return !r.car; });
    if (cars) {
        for (eng::GameObject* car : cars->transform().children()) {
            auto* handler = car->GetComponent<RampPlayerCarHandler>();
            if (!handler || !handler->isMovingOnRamp || !car->CompareTag("InRamp")) continue;
            // A released car keeps its tag and flag, so this scan meets it again each frame; the
            // check stops a second Rider from moving it twice as fast.
            bool known = std::any_of(riders_.begin(), riders_.end(),
                                     [car](const Rider& r) { return r.car.get() == car; });
            if (!known) riders_.push_back({car});
        }
    }
    if (RampPlayerCarHandler::Destroyed) return;  // a crash stops the whole lot
    const float dt = eng::Time::deltaTime();
    for (Rider& r : riders_)
        if (r.car && Carried(*r.car)) Advance(r, dt);
}

void RampConveyor::Advance(Rider& r, float dt) {
    eng::Transform& t = r.car->transform();
    // One frame may cover several legs. At speed 16 with dt 0.1 and 0.4 units left, the arrival
    // uses 0.025 seconds and the other 0.075 go to the hold or the next leg.
    while (dt > 0 && r.next < path.size()) {
        if (r.holding) {
            // `next` moved on at arrival, so the stop being held is the one before it.
            float wait = path[r.next - 1].waitSeconds;
            float use = std::min(dt, wait - r.waited);
            r.waited += use;
            dt -= use;
            if (r.waited < wait) return;
            r.holding = false;
        }
        eng::Vector3 to = path[r.next].point;
        eng::Vector3 from = t.position();
        eng::Vector3 d = to - from;
        float left = d.magnitude();
        float step = speed * dt;
        if (left > 1e-4f) {
            // On a nearly vertical leg the car has no clear heading, so it keeps its rotation.
            eng::Vector3 flat{d.x, 0, d.z};
            if (flat.magnitude() > 1e-3f)
                t.SetRotation(eng::Quaternion::LookRotation(d.normalized()));
        }
        if (step < left) {
            t.SetPosition(from + d * (step / left));
            return;
        }
        t.SetPosition(to);
        // Without a positive speed the remaining time is dropped, which avoids a division by zero
        // and ends the loop.
        dt -= speed > 0 ? left / speed : dt;
        r.waited = 0;
        r.holding = path[r.next].waitSeconds > 0;
        ++r.next;
    }
}
