#include "content/vehicles/vehicle_templates.h"

#include <cmath>

#include "engine/render/blob_shadow.h"

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/stunt/EnforcedAntiRoll.h"
#include "game/stunt/OnFootWalker.h"
#include "game/stunt/ParticlesEmision.h"
#include "game/stunt/VehicleNitro.h"

namespace vehicles {

namespace {

using eng::Color;
using eng::Vector3;

eng::ParticleSystem* Flame(eng::World& w, eng::GameObject& car, const std::string& name, Vector3 at,
                           Color color) {
    auto* go = w.Create(name, &car.transform());
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(eng::Quaternion::Euler(0, 180, 0));  // out of the back
    auto* fx = go->AddComponent<eng::ParticleSystem>();
    fx->playOnAwake = false;
    fx->startColor = color;
    fx->startLifetime = 0.25f;
    fx->startSpeed = 6;
    fx->startSize = 0.25f;
    fx->coneAngle = 8;
    fx->emissionRate = 60;
    go->SetActive(false);
    return fx;
}

// The display model's wheel pivot nearest to a physics wheel's mount (seen from above the
// car), for the car kit to place and turn; none without a model.
eng::GameObject* NearestDrawnWheel(eng::GameObject* model, Vector3 mount) {
    if (!model) return nullptr;
    const Vector3 at = model->transform().InverseTransformPoint(mount);
    eng::GameObject* best = nullptr;
    float bestDistance = 0;  // metres
    for (int i = 0; i < model->transform().childCount(); ++i) {
        eng::Transform& part = model->transform().GetChild(i);
        if (part.gameObject().name != "Wheel") continue;
        Vector3 d = part.localPosition() - at;
        d.y = 0;
        if (!best || d.magnitude() < bestDistance) {
            best = &part.gameObject();
            bestDistance = d.magnitude();
        }
    }
    return best;
}

void Build(eng::GameObject& car, const VehicleDesc& desc) {
    auto& w = car.world();
    car.tag = "Player";
    car.SetLayer(kVehicleLayer);
    auto* rb = car.AddComponent<eng::Rigidbody>();
    rb->SetMass(desc.mass);
    rb->SetCenterOfMass({0, 0.3f, 0});
    // The soft disc under the car that grounds it visually (and shows its height in a jump).
    car.AddComponent<eng::BlobShadow>()->radius = desc.look.monster ? 2.6f : 1.9f;
    const bool monster = desc.look.monster;
    const float lift = monster ? 0.9f : 0.0f;
    auto* body = w.Create("Body", &car.transform());
    body->SetLayer(kVehicleLayer);
    body->transform().SetLocalPosition({0, desc.wheelRadius + 0.45f + lift, 0});
    body->AddComponent<eng::BoxCollider>()->size = {1.9f, 0.8f, 4.2f};
    eng::GameObject* model = BuildVehicleLook(w, "Model", desc.look);
    if (model) {
        model->transform().SetParent(&car.transform(), false);
        // The model stands on the road under the car at rest: the wheels hang from their
        // mounts by the spring travel less the sag under the car's weight, 9.81 / (4 × rate).
        const float sag = 9.81f / (4 * desc.suspensionStiffness);  // metres
        model->transform().SetLocalPosition(
            {0, 0.15f + lift * 0.5f - desc.suspensionDistance + sag, 0});
    }
    if (monster) {
        // The frame and axles under the raised body: what rolls over a nitro pad or a coin
        // (the wheels are rays and touch nothing), kept inside the wheels so that the curve
        // of a loop or a ramp's foot never reaches it.
        auto* frame = w.Create("Frame", &car.transform());
        frame->SetLayer(kVehicleLayer);
        const Vector3 size{1.4f, 0.6f, 3.4f};  // metres
        frame->transform().SetLocalPosition({0, 0.9f, 0});
        frame->AddComponent<eng::BoxCollider>()->size = size;
        auto* r = frame->AddComponent<eng::MeshRenderer>();
        r->mesh = eng::Primitives::Box(size);
        r->color = Color::FromBytes(45, 45, 48);
    }
    struct W {
        const char* name;
        float x, z;
        bool front;
    };
    const float x = monster ? 1.2f : 0.85f;
    for (W wd : {W{"FL", -x, 1.35f, true}, W{"FR", x, 1.35f, true}, W{"RL", -x, -1.35f, false},
                 W{"RR", x, -1.35f, false}}) {
        auto* go = w.Create(wd.name, &car.transform());
        go->transform().SetLocalPosition({wd.x, desc.wheelRadius + 0.15f + lift * 0.5f, wd.z});
        auto* wheel = go->AddComponent<eng::VehicleWheel>();
        wheel->radius = desc.wheelRadius;
        wheel->suspensionDistance = desc.suspensionDistance;
        wheel->steer = wd.front;
        wheel->drive = true;
        wheel->handbrake = !wd.front;
        wheel->model = NearestDrawnWheel(model, go->transform().position());
    }
    auto* hum = car.AddComponent<eng::AudioSource>();
    hum->clip = eng::clips::EngineHum();
    hum->loop = true;
    auto* controller = car.AddComponent<eng::VehicleController>();
    controller->engineTorque = desc.engineTorque;
    controller->maxspeed = desc.maxspeed;
    controller->tireGrip = desc.tireGrip;
    // Damping grows with the root of the spring rate: the same bounce on every vehicle.
    const float firmness = std::sqrt(desc.suspensionStiffness / controller->suspensionStiffness);
    controller->suspensionDamping *= firmness;
    controller->suspensionCompressionDamping *= firmness;
    controller->suspensionStiffness = desc.suspensionStiffness;
    controller->engineSound = hum;
    controller->canControl = false;  // the countdown's "GO!" turns it on

    auto* nitro = car.AddComponent<VehicleNitro>();
    nitro->forceValue = desc.nitroForce;
    for (float side : {-0.4f, 0.4f})
        nitro->AfterBurnerEffects.push_back(Flame(w, car, "AfterBurner",
                                                  {side, desc.wheelRadius + 0.3f + lift, -2.2f},
                                                  Color::FromBytes(80, 170, 255)));
    nitro->flyparticlles = Flame(w, car, "FlyView", {0, 1.5f + lift, 3}, Color(1, 1, 1, 0.6f));

    auto* antiRoll = car.AddComponent<EnforcedAntiRoll>();
    antiRoll->fixAutomatically = true;
    antiRoll->airTimeRequiredForActivation = 0.6f;
    antiRoll->groundLayer =
        eng::LayerMask::kDefaultRaycastLayers & ~eng::LayerMask::Of(kVehicleLayer);

    auto* wake = car.AddComponent<ParticlesEmision>();
    auto* front = w.Create("WakeRay", &car.transform());
    front->transform().SetLocalPosition({0, 0.3f, 2.3f});
    front->transform().SetLocalRotation(eng::Quaternion::Euler(60, 0, 0));  // ahead and down
    wake->rayOrigin = front;
    wake->waveParticle = Flame(w, car, "Wake", {0, 0.1f, -2}, Color::FromBytes(230, 240, 255));
}

}  // namespace

const std::vector<VehicleDesc>& StuntVehicleDescs() {
    using C = eng::Color;
    // Every vehicle can be picked for every level, so each one must reach a loop's speed and
    // a jump's take-off speed within the run-ups the levels give: the monster truck pulls
    // the least (torque / wheel radius / mass, about 3.9 m/s² against 4.3 to 9.3 for the
    // cars) and tops out lowest, but still gets there. The cars on short suspension travel
    // ride on stiffer springs, so the bottom of a loop does not put their bodies on the road.
    static const std::vector<VehicleDesc> list = {
        {.name = "Street Comet",
         .mass = 1200,
         .engineTorque = 2200,
         .maxspeed = 180,
         .tireGrip = 2.2f,
         .wheelRadius = 0.4f,
         .suspensionDistance = 0.3f,
         .nitroForce = 10,
         .suspensionStiffness = 45,
         .look = {.body = C::FromBytes(40, 120, 220),
                  .trim = C::FromBytes(20, 30, 50),
                  .shape = VehicleShape::Hatchback,
                  .wheelRadius = 0.4f}},
        {.name = "Red Arrow",
         .mass = 1100,
         .engineTorque = 2500,
         .maxspeed = 200,
         .tireGrip = 2.1f,
         .wheelRadius = 0.38f,
         .suspensionDistance = 0.25f,
         .nitroForce = 11,
         .suspensionStiffness = 75,
         .look = {.body = C::FromBytes(210, 40, 40),
                  .trim = C::FromBytes(30, 30, 30),
                  .shape = VehicleShape::WedgeCoupe,
                  .wheelRadius = 0.38f}},
        {.name = "Dune Runner",
         .mass = 1350,
         .engineTorque = 2600,
         .maxspeed = 185,
         .tireGrip = 2.6f,
         .wheelRadius = 0.45f,
         .suspensionDistance = 0.4f,
         .nitroForce = 10,
         .suspensionStiffness = 45,
         .look = {.body = C::FromBytes(230, 180, 60),
                  .trim = C::FromBytes(90, 60, 30),
                  .shape = VehicleShape::DuneBuggy,
                  .wheelRadius = 0.45f}},
        {.name = "Night Falcon",
         .mass = 1150,
         .engineTorque = 3000,
         .maxspeed = 220,
         .tireGrip = 2.3f,
         .wheelRadius = 0.38f,
         .suspensionDistance = 0.25f,
         .nitroForce = 12,
         .suspensionStiffness = 75,
         .look = {.body = C::FromBytes(60, 60, 70),
                  .trim = C::FromBytes(0, 200, 255),
                  .shape = VehicleShape::MuscleCar,
                  .wheelRadius = 0.38f}},
        {.name = "Mountain Beast",
         .mass = 2200,
         .engineTorque = 6400,
         .maxspeed = 160,
         .tireGrip = 2.8f,
         .wheelRadius = 0.75f,
         .suspensionDistance = 0.6f,
         .nitroForce = 9,
         .suspensionStiffness = 45,
         .look = {.body = C::FromBytes(90, 160, 60),
                  .trim = C::FromBytes(40, 40, 40),
                  .monster = true,
                  .shape = VehicleShape::MonsterTruck,
                  .wheelRadius = 0.75f,
                  .wheelX = 1.2f}},
        {.name = "Sky Vaulter GT",
         .mass = 1050,
         .engineTorque = 3600,
         .maxspeed = 250,
         .tireGrip = 2.5f,
         .wheelRadius = 0.37f,
         .suspensionDistance = 0.22f,
         .nitroForce = 14,
         .suspensionStiffness = 90,
         .look = {.body = C::FromBytes(255, 140, 0),
                  .trim = C::FromBytes(255, 255, 255),
                  .shape = VehicleShape::GrandTourer,
                  .wheelRadius = 0.37f}},
    };
    return list;
}

eng::Template StuntVehicleTemplate(const VehicleDesc& desc) {
    return {desc.name, [desc](eng::GameObject& root) { Build(root, desc); }};
}

std::vector<eng::Template> AllPlayers() {
    std::vector<eng::Template> out;
    for (const auto& desc : StuntVehicleDescs()) out.push_back(StuntVehicleTemplate(desc));
    return out;
}

eng::Template OnFootCharacter() {
    return {"Driver", [](eng::GameObject& root) {
                root.tag = "Player";
                root.SetLayer(kVehicleLayer);
                auto* rb = root.AddComponent<eng::Rigidbody>();
                rb->SetMass(80);
                rb->SetConstraints(eng::kFreezeRotation);
                auto* capsule = root.AddComponent<eng::CapsuleCollider>();
                capsule->radius = 0.4f;
                capsule->height = 1.8f;
                capsule->center = {0, 0.9f, 0};
                auto* model = root.world().Create("Model", &root.transform());
                model->transform().SetLocalPosition({0, 0.9f, 0});
                auto* r = model->AddComponent<eng::MeshRenderer>();
                r->mesh = eng::Primitives::Cylinder(0.4f, 1.8f);
                r->color = eng::Color::FromBytes(240, 200, 60);
                auto* walker = root.AddComponent<OnFootWalker>();
                // Its own view: the driving camera is put away while the driver is on foot.
                auto* cam = root.world().Create("WalkerCamera", &root.transform());
                cam->AddComponent<eng::Camera>();
                walker->followCamera = cam;
            }};
}

}  // namespace vehicles
