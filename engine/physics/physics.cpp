/*
 * Forwards queries and settings to the current engine's PhysicsSystem, which is looked up afresh
 * on each call. Without one, raycasts hit nothing and setters do nothing, both after a shared
 * warning, while the plain getters silently return defaults. Get is the strict way in, for callers
 * that hold an engine and need its physics.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/check.h"
#include "engine/platform/log.h"

namespace eng {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace Physics {

PhysicsSystem& Get(Engine& engine) {
    PhysicsSystem* s = engine.GetSystem<PhysicsSystem>();
    SKV_CHECK(s, "physics needs the engine's PhysicsSystem");
    return *s;
}

PhysicsSystem* Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

namespace {
PhysicsSystem* SystemForQuery() {
    PhysicsSystem* s = Current();
    if (!s) {
        // One flag serves all callers, so a query repeated every frame logs once per process.
        static bool warned = false;
        if (!warned) LogWarning("Physics query with no physics system: nothing is hit");
        warned = true;
    }
    return s;
}
}  // namespace

std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                  float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers) {
    PhysicsSystem* s = SystemForQuery();
    return s ? s->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction triggers) {
    auto h = Raycast(origin, direction, maxDistance, layerMask, triggers);
    // Written only on a hit: after a miss the caller's struct keeps its old values.
    if (h) hit = *h;
    return h.has_value();
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsSystem* s = SystemForQuery();
    // Each collider appears at most once, by its nearest hit, even if the ray crosses several of
    // its triangles.
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* s = SystemForQuery()) s->IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = Current();
    return s && s->GetIgnoreLayerCollision(a, b);
}

Vector3 gravity() {
    PhysicsSystem* s = Current();
    // The same value a new PhysicsSystem starts with.
    return s ? s->gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(const Vector3& g) {
    // With no system the value is dropped, not kept for one added later.
    if (PhysicsSystem* s = SystemForQuery()) s->SetGravity(g);
}

}  // namespace Physics
}  // namespace eng
