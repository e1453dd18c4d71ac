/*
 * Floats a rigidbody on a water trigger and drives it with the inputs of the VehicleController
 * beside it. Each physics step takes one surface height under the boat's origin, applies lift at
 * the submerged sample points, then drag, propeller push and rudder torque. The later stages rely
 * on the wet share and propeller state worked out first, and Update reads that share to run the
 * wake. The builders at the end assemble a boat and a water volume that fit these rules.
 */
#include "engine/kits/boat.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace eng {

VehicleController* Boat::controller() const {
    return GetComponent<VehicleController>();
}

bool Boat::FindWater(const Vector3& at, float* surface) const {
    // Starting 30 m up lets the ray meet the water's top face even when the point is submerged.
    // Triggers must be included, since the water is one.
    auto hit = Physics::Raycast(at + Vector3::up() * 30, Vector3::down(), 60,
                                LayerMask::Of(waterLayer), QueryTriggerInteraction::Collide);
    if (!hit) return false;
    *surface = hit->point.y;
    return true;
}

void Boat::FixedUpdate() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || samplePoints.empty()) return;
    const float g = std::fabs(Physics::gravity().y);
    const float m = rb->mass();
    const Vector3 centre = transform().position();
    float surface = 0;
    const bool water = FindWater(centre, &surface);
    waterY_ = surface;
    int wet = 0;
    // Each point carries an equal part of the full lift. A level hull rests where its points reach
    // 1 / buoyancy of hullDepth: with 2.5 and 0.64 m, that is 0.4 of it, about 0.26 m deep.
    const float share = buoyancy * m * g / static_cast<float>(samplePoints.size());
    const Vector3 w = rb->angularVelocity();
    const Vector3 v = rb->velocity();
    for (const Vector3& local : samplePoints) {
        Vector3 p = transform().TransformPoint(local);
        // Without water the depth is negative, so each point counts as dry.
        float depth = water ? surface - p.y : -1;
        if (depth <= 0) continue;
        ++wet;
        float f = std::min(depth / hullDepth, 1.0f);
        // The velocity of this point, including spin about the centre of mass, so the damping
        // below calms pitch and roll as well as heave.
        Vector3 pv =
            v + Vector3::Cross(w, p - (centre + transform().rotation() * rb->centerOfMass()));
        // Lift, and the water's resistance to bobbing.
        float lift = share * f - pv.y * m * 3.0f / static_cast<float>(samplePoints.size());
        rb->AddForceAtPosition(Vector3::up() * lift, p);
    }
    submerged_ = static_cast<float>(wet) / static_cast<float>(samplePoints.size());
    // The propeller: the lowest stern point.
    Vector3 prop = transform().TransformPoint({0, samplePoints.front().y, samplePoints.front().z});
    // The first point with negative z wins, so the order of samplePoints matters. Its x is dropped
    // to keep the propeller on the centreline; with no such point, the first sample stays in use.
    for (const Vector3& s : samplePoints)
        if (s.z < 0) {
            prop = transform().TransformPoint({0, s.y, s.z});
            break;
        }
    propWet_ = water && surface - prop.y > 0.02f;

    if (wet == 0) return;  // aground or airborne: no water to push or drag
    Vector3 fwd = transform().forward();
    // Flattened, so drag and thrust stay horizontal when the bow pitches.
    Vector3 flat = Vector3(fwd.x, 0, fwd.z).normalized();
    Vector3 side = Vector3::Cross(Vector3::up(), flat);
    // Both speeds are signed, so drag opposes motion either way. At 10 m/s ahead and fully wet, a
    // dragAlong of 0.02 slows the boat by 2 m/s².
    const float along = Vector3::Dot(v, flat);
    const float across = Vector3::Dot(v, side);
    // Drag: quadratic along the hull, strong across it.
    rb->AddForce(flat * (-dragAlong * along * std::fabs(along) * m * submerged_) +
                     side * (-dragSide * across * m * submerged_),
                 ForceMode::Force);
    VehicleController* vc = controller();
    if (!vc || !propWet_ || !vc->engineRunning()) return;
    float throttle = std::clamp(vc->throttleInput, -1.0f, 1.0f);
    float brake = std::clamp(vc->brakeInput, 0.0f, 1.0f);
    // Negative throttle acts as brake, and the stronger of the two requests counts.
    if (throttle < 0) {
        brake = std::max(brake, -throttle);
        throttle = 0;
    }
    const float top = std::max(vc->maxspeed, 1.0f) / 3.6f;
    float push = throttle * (along < top ? 1.0f : 0.0f);
    // Braking replaces throttle. Above 1 m/s ahead it uses the full thrust; slower or already
    // backing, it becomes reverse at reverseShare of it.
    if (brake > 0.05f) push = along > 1 ? -brake : -brake * reverseShare;
    rb->AddForce(flat * (push * thrust * m * g), ForceMode::Force);
    // The rudder: turns with way on, either way round when backing.
    const float steer = std::clamp(vc->steerInput, -1.0f, 1.0f);
    // Steering needs way on: at 2 m/s the boat gets half its turn rate, and backing flips the
    // sign.
    const float bite = std::clamp(along / 4.0f, -1.0f, 1.0f);
    const float wantYaw = steer * turnRate * kDeg2Rad * bite;
    // As an acceleration, this closes the yaw rate gap at the same pace whatever the boat's mass.
    rb->AddTorque(Vector3::up() * ((wantYaw - w.y) * 3), ForceMode::Acceleration);
}

void Boat::Update() {
    ParticleSystem* ps = wake.get();
    if (!ps) return;
    Rigidbody* rb = GetComponent<Rigidbody>();
    const float sp = rb ? rb->velocity().magnitude() : 0;
    const bool on = inWater() && sp > 1.5f;
    // The wake thickens with speed: 25 at 5 m/s. Play and Stop are called only when the state
    // changes.
    ps->emissionRate = on ? 10 + sp * 3 : 0;
    if (on && !ps->isPlaying()) ps->Play();
    if (!on && ps->isPlaying()) ps->Stop();
}

namespace {
// Children take the parent's layer. A null mesh gives a bare object, which the wake uses to hold
// its particles.
GameObject* Piece(World& w, GameObject* parent, const char* name, MeshPtr mesh, Vector3 at,
                  Color c) {
    auto* go = w.Create(name, &parent->transform());
    go->SetLayer(parent->layer());
    go->transform().SetLocalPosition(at);
    if (mesh) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->color = c;
    }
    return go;
}
}  // namespace

Boat* MakeBoat(World& w, const BoatDesc& d, const Vector3& position, const Quaternion& rotation) {
    auto* root = w.Create(d.name);
    root->SetLayer(d.layer);
    root->tag = "Player";
    root->transform().SetPositionAndRotation(position, rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(std::max(d.mass, 50.0f));
    // Below the box's middle, which helps the hull stay upright.
    rb->SetCenterOfMass({0, d.hull.y * 0.25f, 0});
    rb->SetAngularDrag(1.5f);
    auto* hull = root->AddComponent<BoxCollider>();
    hull->size = d.hull;
    hull->center = {0, d.hull.y * 0.5f, 0};
    auto* vc = root->AddComponent<VehicleController>();
    vc->floats = true;
    vc->maxspeed = 75;
    auto* boat = root->AddComponent<Boat>();
    const float hx = d.hull.x * 0.45f, hz = d.hull.z * 0.45f;
    // Stern points come first, as the propeller search expects. They lie at the hull's bottom,
    // where the root's origin is.
    boat->samplePoints = {{0, 0, -hz}, {-hx, 0, -hz},       {hx, 0, -hz},      {-hx, 0, 0},
                          {hx, 0, 0},  {-hx * 0.6f, 0, hz}, {hx * 0.6f, 0, hz}};
    boat->hullDepth = d.hull.y * 0.8f;
    Piece(w, root, "Hull", Primitives::Box(d.hull), {0, d.hull.y * 0.5f, 0}, d.paint);
    Piece(w, root, "Stripe", Primitives::Box({d.hull.x + 0.02f, 0.15f, d.hull.z + 0.02f}),
          {0, d.hull.y * 0.55f, 0}, d.trim);
    Piece(w, root, "Bow", Primitives::Wedge({d.hull.x, d.hull.y, 1.2f}),
          {0, d.hull.y * 0.5f, d.hull.z * 0.5f + 0.6f}, d.paint);
    Piece(w, root, "Cabin", Primitives::Box({d.hull.x * 0.7f, 0.7f, 1.4f}),
          {0, d.hull.y + 0.35f, 0.2f}, d.trim);
    Piece(w, root, "Windscreen", Primitives::Box({d.hull.x * 0.72f, 0.45f, 0.08f}),
          {0, d.hull.y + 0.5f, 0.95f}, Color::FromBytes(80, 120, 160));
    auto* wakeGo = Piece(w, root, "Wake", nullptr, {0, 0.1f, -d.hull.z * 0.5f}, d.paint);
    wakeGo->transform().SetLocalRotation(Quaternion::Euler(-20, 180, 0));
    auto* ps = wakeGo->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = Color(1, 1, 1, 0.8f);
    ps->startSize = 0.5f;
    ps->endSize = 1.6f;
    ps->sizeOverLifetime = true;
    ps->startLifetime = 1.2f;
    ps->startSpeed = 2;
    ps->coneAngle = 35;
    ps->radius = d.hull.x * 0.4f;
    boat->wake = ps;
    return boat;
}

GameObject* MakeWater(World& w, const Vector3& surfaceCentre, const Vector2& size, float depth) {
    auto* go = w.Create("Water");
    go->SetLayer(kWaterLayer);
    // The box is centred half its depth down, putting its top face, which FindWater reads, at
    // surfaceCentre.
    go->transform().SetPosition(surfaceCentre - Vector3::up() * (depth * 0.5f));
    auto* c = go->AddComponent<BoxCollider>();
    c->size = {size.x, depth, size.y};
    c->isTrigger = true;
    // A 2 cm slab lowered by 1 cm, so its top is flush with the trigger's.
    auto* surf = Piece(w, go, "Surface", Primitives::Box({size.x, 0.02f, size.y}),
                       {0, depth * 0.5f - 0.01f, 0}, Color::FromBytes(40, 110, 170, 220));
    surf->SetLayer(kWaterLayer);
    return go;
}

}  // namespace eng
