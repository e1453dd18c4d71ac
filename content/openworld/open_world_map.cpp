#include "content/openworld/open_world_map.h"

#include <cmath>

#include "content/openworld/map_batch.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/boat.h"
#include "engine/render/light.h"

namespace openworld {

namespace {

using eng::Color;
using eng::Quaternion;
using eng::Vector3;

// The map's layout (metres; +Z is north, +X east). The round runs from the town in the
// south-west over the hills to the lake, across it, up to the hill by the airfield, along the
// runway into the sky gate, and back west on the motorbike.
constexpr float kPlain = 2000;
const Vector3 kLakeCentre{100, 0, 250};
constexpr float kLakeWidth = 400, kLakeDepthZ = 300;  // x and z extents
constexpr float kWaterLevel = -0.8f;
constexpr float kLakeBed = -7;

MapVolume Volume(Vector3 centre, Vector3 size) {
    return MapVolume{centre, size};
}

// Six poses in a row from `first`, `step` apart, all facing `yaw`.
std::vector<MapPose> Row(Vector3 first, Vector3 step, float yaw) {
    std::vector<MapPose> out;
    for (int i = 0; i < 6; ++i) out.push_back({first + step * static_cast<float>(i), yaw});
    return out;
}

OpenWorldMap Layout() {
    OpenWorldMap m;
    m.waterLevel = kWaterLevel;
    m.lakeCentre = {kLakeCentre.x, kWaterLevel, kLakeCentre.z};
    m.waterResets.push_back(Volume({kLakeCentre.x, kWaterLevel - 1.5f, kLakeCentre.z},
                                   {kLakeWidth, 3.6f, kLakeDepthZ}));

    MapStage car;
    car.vehicle = Vandor_ModeVehicleType::Car;
    car.heroSpawn = {{-600, 0, -665}, 0};
    car.parked = Row({-625, 0, -640}, {10, 0, 0}, 0);
    car.route = {{-600, 0, -600}, {-600, 0, -300}, {-585, 0, -240},
                 {-540, 0, -205}, {-450, 0, -200}, {-310, 0, -200}};
    car.checkpoint = Volume({-300, 2, -200}, {24, 6, 24});

    MapStage truck;
    truck.vehicle = Vandor_ModeVehicleType::MonsterTruck;
    truck.heroSpawn = {{-250, 0, -255}, 0};
    truck.parked = Row({-280, 0, -230}, {12, 0, 0}, 0);
    truck.route = {{-250, 0, -190}, {-250, 0, -60}, {-230, 0, 80}, {-190, 0, 190}, {-150, 0, 240}};
    truck.checkpoint = Volume({-140, 2, 250}, {24, 6, 24});

    // The boats lie either side of the pier, bows out into the lake.
    MapStage boat;
    boat.vehicle = Vandor_ModeVehicleType::Boat;
    boat.heroSpawn = {{-118, 0, 250}, 90};
    for (float x : {-90.0f, -75.0f, -60.0f})
        for (float dz : {-5.0f, 5.0f}) boat.parked.push_back({{x, kWaterLevel, 250 + dz}, 90});
    boat.route = {{-20, kWaterLevel, 250}, {120, kWaterLevel, 262}, {262, kWaterLevel, 250}};
    boat.checkpoint = Volume({275, kWaterLevel, 250}, {30, 6, 60});

    MapStage heli;
    heli.vehicle = Vandor_ModeVehicleType::Helicopter;
    heli.heroSpawn = {{322, 0, 250}, 90};
    for (float x : {345.0f, 365.0f})
        for (float z : {230.0f, 250.0f, 270.0f}) heli.parked.push_back({{x, 0, z}, 90});
    heli.route = {{370, 40, 250}, {500, 60, -200}, {620, 60, -540}, {620, 5, -560}};
    heli.checkpoint = Volume({620, 5, -560}, {20, 10, 20});

    MapStage plane;
    plane.vehicle = Vandor_ModeVehicleType::Aeroplane;
    plane.heroSpawn = {{800, 0, -705}, 0};
    for (float x : {-32.5f, -19.5f, -6.5f, 6.5f, 19.5f, 32.5f})
        plane.parked.push_back({{800 + x, 0, -680}, 0});
    plane.route = {{800, 0, -600}, {800, 0, -300}, {800, 25, 0}, {800, 60, 350}, {800, 70, 700}};
    plane.checkpoint = Volume({800, 70, 700}, {80, 60, 30});

    MapStage bike;
    bike.vehicle = Vandor_ModeVehicleType::Bike;
    bike.heroSpawn = {{800, 0, 800}, -90};
    bike.parked = Row({790, 0, 812}, {0, 0, 5}, -90);
    bike.route = {{760, 0, 820}, {400, 0, 820}, {100, 0, 760}, {-340, 0, 700}};
    m.finish = Volume({-350, 3, 700}, {30, 8, 30});

    m.stages = {car, truck, boat, heli, plane, bike};
    return m;
}

}  // namespace

OpenWorldMap BuildOpenWorldMap(eng::World& w) {
    OpenWorldMap m = Layout();
    MapBatch b(w);
    const Color grass = Color::FromBytes(96, 150, 80), tarmac = Color::FromBytes(60, 62, 68);
    const Color concrete = Color::FromBytes(170, 170, 165), wood = Color::FromBytes(140, 100, 60);

    // The plain, with a hole where the lake is: four slabs round it.
    const Vector3 lc = kLakeCentre;
    const float half = kPlain * 0.5f, lw = kLakeWidth * 0.5f, ld = kLakeDepthZ * 0.5f;
    const float westW = (lc.x - lw) + half, eastW = half - (lc.x + lw);
    const float southD = (lc.z - ld) + half, northD = half - (lc.z + ld);
    b.Solid({-half + westW * 0.5f, -0.5f, 0}, {westW, 1, kPlain}, grass);
    b.Solid({lc.x + lw + eastW * 0.5f, -0.5f, 0}, {eastW, 1, kPlain}, grass);
    b.Solid({lc.x, -0.5f, -half + southD * 0.5f}, {kLakeWidth, 1, southD}, grass);
    b.Solid({lc.x, -0.5f, lc.z + ld + northD * 0.5f}, {kLakeWidth, 1, northD}, grass);
    b.Solid({lc.x, kLakeBed - 0.5f, lc.z}, {kLakeWidth, 1, kLakeDepthZ},
            Color::FromBytes(120, 110, 80));
    eng::MakeWater(w, {lc.x, kWaterLevel, lc.z}, {kLakeWidth, kLakeDepthZ}, kWaterLevel - kLakeBed);
    b.Solid({-75, kWaterLevel + 0.9f, 250}, {50, 0.4f, 4}, wood);  // the pier
    b.Solid({lc.x - lw + 8, -2.0f, 210}, {26, 0.5f, 12}, concrete,
            Quaternion::Euler(0, 0, -12));  // the slipway

    // Roads along the wheeled stages' routes.
    for (int s : {0, 5}) {
        const auto& r = m.stages[s].route;
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            const Vector3 a = r[i], c = r[i + 1], d = c - a;
            b.Paint((a + c) * 0.5f + Vector3(0, 0.005f, 0), {10, 0.01f, d.magnitude() + 10}, tarmac,
                    Quaternion::Euler(0, std::atan2(d.x, d.z) * eng::kRad2Deg, 0));
        }
    }
    // The runway, the helipads and the hill pad.
    b.Paint({800, 0.005f, -100}, {80, 0.01f, 1220}, tarmac);
    for (const MapPose& p : m.stages[3].parked)
        b.Paint(p.position + Vector3(0, 0.01f, 0), {14, 0.01f, 14}, concrete);
    b.Paint({620, 0.01f, -560}, {20, 0.01f, 20}, concrete);
    b.Flush("OpenWorld");

    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(45, 30, 0));
    sun->AddComponent<eng::Light>();
    return m;
}

}  // namespace openworld
