#pragma once
// A boat: driven by the car kit's VehicleController on the same object (same inputs: throttle,
// brake and steer; `speed` in km/h), floated by buoyancy at sample points of its hull against
// the water surface below it (the top of a trigger volume on the water layer), slowed by the
// water's drag, with a wake behind it. It cannot sink, and on land it is stranded: the
// propeller has no water to push.
//
//   eng::BoatDesc d;                                    // defaults: a 900 kg speedboat
//   eng::Boat* boat = eng::MakeBoat(world, d, onTheLake, facing);
//   boat->controller()->SetPlayerInputs(1, 0, 0, 0);    // or a VehicleInput

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class ParticleSystem;
class VehicleController;
class World;

constexpr int kWaterLayer = 4;

class Boat : public Component {
public:
    float buoyancy = 2.5f;       // the hull's lift fully under water, in multiples of its weight
    float hullDepth = 0.7f;      // metres from a sample point down... its depth for full lift
    float thrust = 0.65f;        // push at full throttle, in multiples of its weight
    float reverseShare = 0.35f;  // of the thrust, backwards on the brake at low speed
    float dragAlong = 0.02f;     // 1/m: quadratic drag along the hull (sets the top speed)
    float dragSide = 2.5f;       // 1/s: linear drag across it (the keel)
    float turnRate = 55;         // degrees per second at full steer, at speed
    int waterLayer = kWaterLayer;
    std::vector<Vector3> samplePoints;  // local points of the hull where it floats
    Ref<ParticleSystem> wake;           // played while moving on water (optional)

    // --- state after the last physics step ---
    bool inWater() const { return submerged_ > 0; }
    float submergedShare() const { return submerged_; }  // 0..1 of the sample points wet
    bool propellerInWater() const { return propWet_; }
    float waterHeight() const { return waterY_; }  // metres, valid while over water

    VehicleController* controller() const;
    void FixedUpdate() override;
    void Update() override;

private:
    bool FindWater(const Vector3& at, float* surface) const;
    float submerged_ = 0;
    bool propWet_ = false;
    float waterY_ = 0;
};

struct BoatDesc {
    std::string name = "SpeedBoat";  // keep "Boat" in it: the open world's water resets spare it
    float mass = 900;                // kg
    Vector3 hull{2.2f, 0.8f, 5.5f};  // metres: width, height, length
    Color paint = Color::FromBytes(245, 245, 250);
    Color trim = Color::FromBytes(20, 110, 200);
    int layer = 0;
};

// A boat with its body, hull collider, VehicleController, sample points and wake; tagged
// "Player".
Boat* MakeBoat(World& world, const BoatDesc& desc, const Vector3& position,
               const Quaternion& rotation);

// A lake: a trigger box on the water layer whose top is the surface, with a drawn surface.
GameObject* MakeWater(World& world, const Vector3& surfaceCentre, const Vector2& size,
                      float depth = 6);

}  // namespace eng
