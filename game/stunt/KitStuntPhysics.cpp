/*
 * Answers the stunt pieces' questions about a vehicle and carries out their orders by finding the
 * right component and passing the call on. Body and controller calls share one cached upward
 * search, so a piece may pass a child object and still reach the whole vehicle; camera calls
 * search downward first and are not cached. Without the component, setters do nothing and getters
 * return a neutral value. The lookup cache is the only state kept here.
 */
#include "game/stunt/KitStuntPhysics.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <unordered_map>

namespace {

// Climbs from `go` to the root, counting `go` itself, to check that a remembered component still
// sits on or above the object it was found for.
bool SelfOrAncestor(eng::GameObject& owner, eng::GameObject& go) {
    for (auto* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &owner) return true;
    return false;
}

// The pieces ask for the same vehicle's body and controller several times a frame; a lookup
// walks every component of the object and its parents, so found ones are remembered.
template <class T>
T* InParent(eng::GameObject& go) {
    // One map per component type, keyed by the object asked about and not by the component's
    // owner, so several parts of one car can each have an entry for the same body.
    static std::unordered_map<const eng::GameObject*, eng::Ref<T>> cache;
    auto it = cache.find(&go);
    if (it != cache.end()) {
        T* found = it->second.get();
        // The component may be gone, or `go` may have been moved under another parent since.
        // Either case drops the entry and searches again, so a detached part stops acting on its
        // former vehicle.
        if (found && SelfOrAncestor(found->gameObject(), go)) return found;
        cache.erase(it);
    }
    T* found = go.GetComponentInParent<T>();
    // Only finds are stored. An object without the component is searched again on each call, so
    // one added later is picked up.
    if (found) cache.emplace(&go, found);
    return found;
}

eng::Rigidbody* Body(eng::GameObject& go) {
    return InParent<eng::Rigidbody>(go);
}

eng::VehicleController* Car(eng::GameObject& go) {
    return InParent<eng::VehicleController>(go);
}

// Looks below the object first and upward only if that finds nothing, so both a vehicle carrying
// its camera and an object beneath the camera will do.
eng::VehicleCamera* Cam(eng::GameObject& go) {
    if (auto* c = go.GetComponentInChildren<eng::VehicleCamera>(true)) return c;
    return go.GetComponentInParent<eng::VehicleCamera>();
}

}  // namespace

bool KitStuntPhysics::HasBody(eng::GameObject& go) {
    return Body(go);
}

eng::Vector3 KitStuntPhysics::Velocity(eng::GameObject& go) {
    auto* b = Body(go);
    return b ? b->velocity() : eng::Vector3{};
}

void KitStuntPhysics::SetVelocity(eng::GameObject& go, const eng::Vector3& v) {
    if (auto* b = Body(go)) b->SetVelocity(v);
}

eng::Vector3 KitStuntPhysics::AngularVelocity(eng::GameObject& go) {
    auto* b = Body(go);
    return b ? b->angularVelocity() : eng::Vector3{};
}

void KitStuntPhysics::SetAngularVelocity(eng::GameObject& go, const eng::Vector3& w) {
    if (auto* b = Body(go)) b->SetAngularVelocity(w);
}

// Falls back to 1, not 0, so a caller that divides by the mass still gets a finite result.
float KitStuntPhysics::Mass(eng::GameObject& go) {
    auto* b = Body(go);
    return b ? b->mass() : 1;
}

void KitStuntPhysics::SetKinematic(eng::GameObject& go, bool on) {
    if (auto* b = Body(go)) b->SetIsKinematic(on);
}

void KitStuntPhysics::SetUseGravity(eng::GameObject& go, bool on) {
    if (auto* b = Body(go)) b->SetUseGravity(on);
}

void KitStuntPhysics::SetDrag(eng::GameObject& go, float d) {
    if (auto* b = Body(go)) b->SetDrag(d);
}

void KitStuntPhysics::FreezeAll(eng::GameObject& go) {
    if (auto* b = Body(go)) b->SetConstraints(eng::kFreezeAll);
}

// Switches the colliders on this very object only; unlike the body calls, it does not search the
// parents.
void KitStuntPhysics::SetCollidersEnabled(eng::GameObject& go, bool on) {
    for (auto* c : go.GetComponents<eng::Collider>()) c->SetEnabled(on);
}

void KitStuntPhysics::AddForce(eng::GameObject& go, const eng::Vector3& f, StuntForce mode) {
    // Any mode other than Acceleration is applied as an impulse, so a new StuntForce value would
    // need its own case here.
    if (auto* b = Body(go))
        b->AddForce(f, mode == StuntForce::Acceleration ? eng::ForceMode::Acceleration
                                                        : eng::ForceMode::Impulse);
}

bool KitStuntPhysics::HasVehicle(eng::GameObject& go) {
    return Car(go);
}

void KitStuntPhysics::SetCanControl(eng::GameObject& go, bool on) {
    if (auto* c = Car(go)) c->canControl = on;
}

bool KitStuntPhysics::CanControl(eng::GameObject& go) {
    auto* c = Car(go);
    return c && c->canControl;
}

// Marks the controller as externally controlled, then writes all four inputs. Throttle is forced
// to zero, so a held car can brake and steer but is given no gas.
void KitStuntPhysics::HoldInputs(eng::GameObject& go, float brake, float steer, float handbrake) {
    auto* c = Car(go);
    if (!c) return;
    c->externallyControlled = true;
    c->throttleInput = 0;
    c->brakeInput = brake;
    c->steerInput = steer;
    c->handbrakeInput = handbrake;
}

void KitStuntPhysics::SetSteerInput(eng::GameObject& go, float s) {
    if (auto* c = Car(go)) c->steerInput = s;
}

void KitStuntPhysics::SetPlayerInputs(eng::GameObject& go, float throttle, float brake, float steer,
                                      float handbrake) {
    if (auto* c = Car(go)) c->SetPlayerInputs(throttle, brake, steer, handbrake);
}

float KitStuntPhysics::SpeedKmh(eng::GameObject& go) {
    auto* c = Car(go);
    return c ? c->speed : 0;
}

float KitStuntPhysics::BodySpeed(eng::GameObject& go) {
    auto* b = Body(go);
    return b ? b->speed() : 0;
}

bool KitStuntPhysics::DrivesForward(eng::GameObject& go) {
    auto* c = Car(go);
    // An object without a vehicle counts as driving forward.
    return !c || c->direction() == eng::VehicleDirection::Forward;
}

void KitStuntPhysics::StartMotor(eng::GameObject& go) {
    if (auto* c = Car(go)) c->StartEngine();
}

void KitStuntPhysics::StopMotor(eng::GameObject& go) {
    if (auto* c = Car(go)) c->KillEngine();
}

bool KitStuntPhysics::MotorRunning(eng::GameObject& go) {
    auto* c = Car(go);
    return c && c->engineRunning();
}

void KitStuntPhysics::SetMaxMotorVolume(eng::GameObject& go, float v) {
    if (auto* c = Car(go)) c->maxEngineSoundVolume = v;
}

std::vector<StuntWheel> KitStuntPhysics::Wheels(eng::GameObject& go) {
    std::vector<StuntWheel> out;
    auto* c = Car(go);
    if (!c || c->wheels().empty()) return out;
    out.reserve(4);
    // Missing corner wheels are skipped, so the result can hold fewer than four entries and an
    // index does not identify a fixed corner.
    for (eng::VehicleWheel* w : c->CornerWheels()) {
        if (!w) continue;
        out.push_back(
            {w->isGrounded(), w->transform().localPosition().y, w->radius, w->suspensionDistance});
    }
    return out;
}

int KitStuntPhysics::GroundedWheels(eng::GameObject& go) {
    auto* c = Car(go);
    if (!c || c->wheels().empty()) return 0;
    int n = 0;
    // A null wheel adds 0: three grounded wheels and one missing give 3.
    for (eng::VehicleWheel* w : c->CornerWheels()) n += w && w->isGrounded() ? 1 : 0;
    return n;
}

eng::GameObject* KitStuntPhysics::ActivePlayerVehicle() {
    auto* c = eng::ActiveVehicle::Get();
    return c ? &c->gameObject() : nullptr;
}

void KitStuntPhysics::SetActivePlayerVehicle(eng::GameObject* go) {
    // An object with no controller above it passes nullptr on, just as a null `go` does.
    eng::ActiveVehicle::Set(go ? Car(*go) : nullptr);
}

void KitStuntPhysics::HoldFieldOfView(eng::GameObject& go, float degrees) {
    if (auto* c = Cam(go)) c->SetFixedFieldOfView(degrees);
}

void KitStuntPhysics::ReleaseFieldOfView(eng::GameObject& go) {
    if (auto* c = Cam(go)) c->ReleaseFieldOfView();
}

void KitStuntPhysics::SetPivot(eng::GameObject& go, const eng::Vector3& offset,
                               const eng::Quaternion& rotation) {
    if (auto* c = Cam(go)) c->SetPivot(offset, rotation);
}

std::optional<StuntRayHit> KitStuntPhysics::Raycast(const eng::Vector3& origin,
                                                    const eng::Vector3& direction,
                                                    float maxDistance, int layerMask) {
    // With no current physics, every ray counts as a miss.
    if (!eng::Physics::Current()) return std::nullopt;
    auto hit = eng::Physics::Raycast(origin, direction, maxDistance, layerMask,
                                     eng::QueryTriggerInteraction::Ignore);
    if (!hit) return std::nullopt;
    // A hit without a collider still reports its distance and normal, so callers must check the
    // object for null.
    return StuntRayHit{hit->distance, hit->normal,
                       hit->collider ? &hit->collider->gameObject() : nullptr};
}
