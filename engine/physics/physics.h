#pragma once
// Game-facing physics queries and settings over the current engine's PhysicsSystem.

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class Engine;
class PhysicsSystem;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Vector3 point;       // world space
    Vector3 normal;      // surface normal at the point, unit length
    float distance = 0;  // metres from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr
    Transform* transform() const;    // of the collider's object
};

namespace LayerMask {
constexpr int kAll = ~0;
constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int Of(int layer) {
    return 1 << layer;
}
}  // namespace LayerMask

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The physics system of `engine` (aborts in tests when none was added).
PhysicsSystem& Get(Engine& engine);
// The current engine's, or nullptr.
PhysicsSystem* Current();

// The closest hit along the ray within `maxDistance` metres, on the layers of `layerMask`.
std::optional<RaycastHit> Raycast(
    const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
    int layerMask = LayerMask::kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(
    const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
    int layerMask = LayerMask::kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// Layers 0..31: whether colliders on layer a and layer b pass through each other.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

Vector3 gravity();
void SetGravity(const Vector3& g);

}  // namespace Physics

}  // namespace eng
