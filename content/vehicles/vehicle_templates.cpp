#include "content/vehicles/vehicle_templates.h"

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

eng::ParticleSystem* Flame(eng::World& w, eng::GameObject& car, const std::string& name,
                           Vector3 at, Color color) {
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
    if (auto* model = BuildVehicleLook(w, "Model", desc.look))
        model->transform().SetParent(&car.transform(), false);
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
    }
    auto* hum = car.AddComponent<eng::AudioSource>();
    hum->clip = eng::clips::EngineHum();
    hum->loop = true;
    auto* controller = car.AddComponent<eng::VehicleController>();
    controller->engineTorque = desc.engineTorque;
    controller->maxspeed = desc.maxspeed;
    controller->tireGrip = desc.tireGrip;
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
    antiRoll->groundLayer = eng::LayerMask::kDefaultRaycastLayers & ~eng::LayerMask::Of(kVehicleLayer);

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
    static const std::vector<VehicleDesc> list = {
        {"Street Comet", 1200, 2200, 180, 2.2f, 0.4f, 0.3f, 10,
         {C::FromBytes(40, 120, 220), C::FromBytes(20, 30, 50), false}},
        {"Red Arrow", 1100, 2500, 200, 2.1f, 0.38f, 0.25f, 11,
         {C::FromBytes(210, 40, 40), C::FromBytes(30, 30, 30), false}},
        {"Dune Runner", 1350, 2600, 185, 2.6f, 0.45f, 0.4f, 10,
         {C::FromBytes(230, 180, 60), C::FromBytes(90, 60, 30), false}},
        {"Night Falcon", 1150, 3000, 220, 2.3f, 0.38f, 0.25f, 12,
         {C::FromBytes(60, 60, 70), C::FromBytes(0, 200, 255), false}},
        {"Mountain Beast", 2200, 4200, 160, 2.8f, 0.75f, 0.6f, 9,
         {C::FromBytes(90, 160, 60), C::FromBytes(40, 40, 40), true}},
        {"Sky Vaulter GT", 1050, 3600, 250, 2.5f, 0.37f, 0.22f, 14,
         {C::FromBytes(255, 140, 0), C::FromBytes(255, 255, 255), false}},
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
