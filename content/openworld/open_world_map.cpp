#include "content/openworld/open_world_map.h"

#include <cmath>
#include <cstdint>

#include "content/openworld/map_batch.h"
#include "content/openworld/map_terrain.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/boat.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"

namespace openworld {

namespace {

using eng::Color;
using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;

// The map's layout (metres; +Z is north, +X east). A round runs from the town in the
// south-west along the road to the truck yard, over the hills to the lake's pier, across the
// lake, up to the hill by the airfield, along the runway into the sky gate, and back west on
// the motorbike to the square by the lake's north.
const Vector2 kLakeCentre{100, 250};
const Vector2 kLakeHalf{200, 150};
constexpr float kWaterLevel = -0.8f;
constexpr float kLakeBed = -7;
constexpr float kJettyEdge = -87.2f;          // the jetty's lake side (x)
constexpr float kBoatsX = kJettyEdge + 3.0f;  // the moored boats' centres, sterns to the jetty
const Vector2 kHillPad{
    562.5f, -487.5f};  // a cell centre of the ground grid  // the helicopter's hilltop landing pad
constexpr float kHillPadHeight = 45;
constexpr float kRunwayX = 800, kRunwayStartZ = -700, kRunwayLength = 1200, kRunwayWidth = 80;
const Vector2 kIsland{175, 345};  // a wooded island in the lake's north, off the boats' way
const Vector3 kSkyGate{kRunwayX, 0, 700};

// Roads (centre lines, 10 m wide), each a polyline on the plain.
const std::vector<std::vector<Vector2>> kRoads = {
    // the town to the truck yard (the car's stage)
    {{-600, -660}, {-600, -300}, {-585, -240}, {-540, -205}, {-450, -200}, {-250, -200}},
    // the truck yard round the hills to the pier
    {{-300, -200}, {-420, -80}, {-420, 150}, {-250, 268}, {-112, 255}},
    // the pier along the lake's south shore to the helipads
    {{-112, 245}, {-130, 120}, {-40, 55}, {150, 50}, {330, 110}, {335, 185}},
    // the helipads to the airfield
    {{335, 185}, {600, 180}, {700, 100}, {712, -640}, {kRunwayX - 40, kRunwayStartZ}},
    // the runway's end through the gate to the bike yard
    {{kRunwayX, kRunwayStartZ + kRunwayLength}, {kRunwayX, 830}},
    // the bike yard to the square (the motorbike's stage)
    {{kRunwayX, 830}, {400, 820}, {100, 760}, {-350, 700}},
    // the square back to the town
    {{-350, 700}, {-600, 450}, {-600, -300}},
};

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
    m.lakeCentre = {kLakeCentre.x, kWaterLevel, kLakeCentre.y};
    // Over the lake, below the pier's deck and the dry shore.
    m.waterResets.push_back(Volume({kLakeCentre.x, kWaterLevel - 1.35f, kLakeCentre.y},
                                   {kLakeHalf.x * 2, 3.3f, kLakeHalf.y * 2}));

    MapStage car;
    car.vehicle = Vandor_ModeVehicleType::Car;
    car.heroSpawn = {{-600, 0, -690}, 0};
    car.parked = Row({-625, 0, -665}, {10, 0, 0}, 0);
    car.route = {{-600, 0, -630}, {-600, 0, -300}, {-585, 0, -240},
                 {-540, 0, -205}, {-450, 0, -200}, {-310, 0, -200}};
    car.checkpoint = Volume({-300, 2, -200}, {24, 6, 24});

    MapStage truck;
    truck.vehicle = Vandor_ModeVehicleType::MonsterTruck;
    truck.heroSpawn = {{-250, 0, -262}, 0};
    truck.parked = Row({-280, 0, -240}, {12, 0, 0}, 0);
    truck.route = {{-250, 0, -190}, {-250, 0, -60}, {-230, 0, 80}, {-190, 0, 190}, {-150, 0, 240}};
    truck.checkpoint = Volume({-140, 2, 250}, {24, 6, 24});

    // The boats lie abreast along the jetty, bows out into the lake.
    MapStage boat;
    boat.vehicle = Vandor_ModeVehicleType::Boat;
    boat.heroSpawn = {{-118, 0, 250}, 90};
    boat.parked = Row({kBoatsX, kWaterLevel, 215}, {0, 0, 12}, 90);
    boat.route = {{-20, kWaterLevel, 245}, {120, kWaterLevel, 262}, {262, kWaterLevel, 250}};
    boat.checkpoint = Volume({275, kWaterLevel, 250}, {30, 6, 60});

    MapStage heli;
    heli.vehicle = Vandor_ModeVehicleType::Helicopter;
    heli.heroSpawn = {{330, 0, 265}, 90};
    heli.parked = Row({360, 0, 215}, {0, 0, 20}, 90);
    heli.route = {{380, 40, 265},
                  {480, 75, -100},
                  {kHillPad.x, 75, kHillPad.y + 40},
                  {kHillPad.x, kHillPadHeight + 4, kHillPad.y}};
    heli.checkpoint = Volume({kHillPad.x, kHillPadHeight + 5, kHillPad.y}, {20, 10, 20});

    // The aeroplanes stand abreast at the runway's start, facing along it.
    MapStage plane;
    plane.vehicle = Vandor_ModeVehicleType::Aeroplane;
    plane.heroSpawn = {{kRunwayX, 0, kRunwayStartZ - 5}, 0};
    for (float x : {-32.5f, -19.5f, -6.5f, 6.5f, 19.5f, 32.5f})
        plane.parked.push_back({{kRunwayX + x, 0, kRunwayStartZ + 20}, 0});
    plane.route = {{kRunwayX, 0, kRunwayStartZ + 220},
                   {kRunwayX, 0, kRunwayStartZ + 450},
                   {kRunwayX, 25, 0},
                   {kRunwayX, 60, 350},
                   {kSkyGate.x, 70, kSkyGate.z}};
    plane.checkpoint = Volume({kSkyGate.x, 70, kSkyGate.z}, {80, 60, 30});

    MapStage bike;
    bike.vehicle = Vandor_ModeVehicleType::Bike;
    bike.heroSpawn = {{kRunwayX + 22, 0, 824.5f}, -90};
    bike.parked = Row({kRunwayX + 10, 0, 812}, {0, 0, 5}, -90);
    bike.route = {{kRunwayX - 30, 0, 829}, {400, 0, 820}, {100, 0, 760}, {-340, 0, 700}};
    m.finish = Volume({-350, 3, 700}, {30, 8, 30});

    m.stages = {car, truck, boat, heli, plane, bike};
    // Jumps on the roads' shoulders, with a clear run-up and landing.
    m.ramps = {{{{-583, 0, -100}, 0}, {8, 3, 14}},
               {{{-583, 0, 250}, 180}, {8, 4, 16}},
               {{{-200, 0, 735}, -98}, {8, 3, 14}},
               {{{330, 0, 782}, -100}, {10, 5, 20}},
               {{{kRunwayX - 55, 0, 200}, 0}, {10, 6, 24}}};
    // A loop on the west shoulder of the long straight north of the town.
    m.loops = {{{{-615, 0, 150}, 0}, 11, 7, -10}};
    return m;
}

MapTerrain Terrain() {
    MapTerrain t;
    t.lakeCentre = kLakeCentre;
    t.lakeHalf = kLakeHalf;
    t.lakeBed = kLakeBed;
    t.hills = {
        // the truck's hills between its yard and the lake (slopes up to 14 degrees)
        {{-255, -80}, 90, 14},
        {{-225, 90}, 80, 12},
        // the helicopter's pad
        {kHillPad, 150, kHillPadHeight, 18},
        // hills to look at and fly round
        {{-800, 200}, 180, 60},
        {{-150, -700}, 220, 55},
        {{250, -300}, 170, 50},
        {{0, 560}, 140, 30},
        {{-850, -850}, 220, 80},
        {{450, 640}, 120, 35},
        {{-400, -450}, 120, 30},
        {{920, -200}, 160, 45},
    };
    t.islands = {{kIsland, 45, 11}};
    for (const auto& road : kRoads)
        for (size_t i = 0; i + 1 < road.size(); ++i)
            t.flats.push_back({road[i], road[i + 1], 30, 50});
    // The runway and its apron, the yards, the helipads and the square.
    t.flats.push_back({{kRunwayX, kRunwayStartZ - 20},
                       {kRunwayX, kRunwayStartZ + kRunwayLength},
                       kRunwayWidth * 0.5f + 25,
                       60});
    for (Vector2 yard : {Vector2{-600, -670}, Vector2{-250, -240}, Vector2{360, 265},
                         Vector2{kRunwayX + 10, 825}, Vector2{-350, 700}, Vector2{-130, 250}})
        t.flats.push_back({yard, yard, 45, 50});
    return t;
}

// A small deterministic random source for the props' placement.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : s_(seed) {}
    float Next() {  // 0..1
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t s_;
};

const Color kTarmac = Color::FromBytes(62, 64, 70), kLine = Color::FromBytes(240, 240, 235);
const Color kYellowLine = Color::FromBytes(240, 200, 40);
const Color kConcrete = Color::FromBytes(178, 176, 170), kWood = Color::FromBytes(140, 100, 60);
const Color kWhite = Color::FromBytes(236, 236, 232), kRed = Color::FromBytes(200, 50, 45);
const Color kStone = Color::FromBytes(150, 144, 134), kSteel = Color::FromBytes(110, 116, 126);

Quaternion Heading(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    return Quaternion::Euler(0, std::atan2(d.x, d.z) * eng::kRad2Deg, 0);
}

void Roads(MapBatch& b) {
    for (const auto& road : kRoads)
        for (size_t i = 0; i + 1 < road.size(); ++i) {
            const Vector3 a{road[i].x, 0, road[i].y}, c{road[i + 1].x, 0, road[i + 1].y};
            const Quaternion rot = Heading(a, c);
            const float len = Vector3::Distance(a, c);
            const Vector3 mid = (a + c) * 0.5f;
            b.Paint(mid + Vector3(0, 0.01f, 0), {10, 0.02f, len + 10}, kTarmac, rot);
            b.Paint(mid + Vector3(0, 0.025f, 0), {0.3f, 0.02f, len}, kYellowLine, rot);
        }
}

void Airfield(MapBatch& b) {
    const float midZ = kRunwayStartZ + kRunwayLength * 0.5f;
    b.Paint({kRunwayX, 0.01f, midZ - 10}, {kRunwayWidth, 0.02f, kRunwayLength + 20}, kTarmac);
    for (float x : {-kRunwayWidth * 0.5f + 1, kRunwayWidth * 0.5f - 1})
        b.Paint({kRunwayX + x, 0.025f, midZ}, {0.8f, 0.02f, kRunwayLength}, kLine);
    for (float z = kRunwayStartZ + 80; z < kRunwayStartZ + kRunwayLength - 40; z += 60)
        b.Paint({kRunwayX, 0.025f, z}, {1, 0.02f, 25}, kLine);
    for (int i = 0; i < 8; ++i)  // the threshold bars ahead of the parked aeroplanes
        b.Paint({kRunwayX - 31.5f + 9 * i, 0.025f, kRunwayStartZ + 45}, {4, 0.02f, 18}, kLine);
    // Hangars and the control tower west of the road along the runway.
    for (int i = 0; i < 2; ++i) {
        const Vector3 at{680, 0, kRunwayStartZ + 60 + 60.0f * i};
        b.Solid(at + Vector3(0, 7, 0), {30, 14, 40}, Color::FromBytes(120, 138, 160));
        b.Paint(at + Vector3(0, 14.5f, 0), {31, 1, 41}, kSteel);
    }
    b.Solid({690, 11, kRunwayStartZ + 180}, {6, 22, 6}, kWhite);
    b.Solid({690, 24, kRunwayStartZ + 180}, {10, 4, 10}, Color::FromBytes(60, 120, 150));
}

// The yards the vehicles stand in: a painted bay under each parked pose.
void Yards(MapBatch& b, const OpenWorldMap& m) {
    const Color asphalt = Color::FromBytes(74, 76, 82), dirt = Color::FromBytes(150, 118, 80);
    for (int s : {0, 1, 5}) {
        const MapStage& st = m.stages[s];
        const Vector3 size = s == 1   ? Vector3(10, 0.02f, 9)
                             : s == 5 ? Vector3(4, 0.02f, 4.5f)
                                      : Vector3(8, 0.02f, 7);
        for (const MapPose& p : st.parked) {
            const Quaternion rot = Quaternion::Euler(0, p.yaw, 0);
            b.Paint(p.position + Vector3(0, 0.012f, 0), size, s == 1 ? dirt : asphalt, rot);
            for (float x : {-size.x * 0.5f, size.x * 0.5f})
                b.Paint(p.position + rot * Vector3(x, 0.03f, 0), {0.25f, 0.02f, size.z}, kLine,
                        rot);
        }
    }
}

// A landing pad: a concrete square with a painted H.
void Pad(MapBatch& b, Vector3 at, float size) {
    b.Paint(at + Vector3(0, 0.01f, 0), {size, 0.02f, size}, kConcrete);
    for (float x : {-size * 0.2f, size * 0.2f})
        b.Paint(at + Vector3(x, 0.025f, 0), {size * 0.08f, 0.02f, size * 0.55f}, kLine);
    b.Paint(at + Vector3(0, 0.025f, 0), {size * 0.4f, 0.02f, size * 0.08f}, kLine);
}

void Lakeside(MapBatch& b) {
    // The jetty along the west shore, on posts, deck level with the shore; the boats lie
    // with their sterns to it.
    const float deckTop = 0.05f, west = -104, depth = kJettyEdge - west;
    b.Solid({west + depth * 0.5f, deckTop - 0.2f, 245}, {depth, 0.4f, 80}, kWood);
    for (float z = 207; z <= 285; z += 13)
        for (float x : {-99.0f, kJettyEdge + 0.5f})
            b.Paint({x, deckTop - 2.9f, z}, {0.4f, 5, 0.4f}, Color::FromBytes(100, 72, 44));
    // The slipway runs down into the water south of the jetty.
    b.Solid({-102, -1.6f, 190}, {34, 0.6f, 12}, kConcrete, Quaternion::Euler(0, 0, -8));
    // The lighthouse on the north-east point.
    const Vector3 lh{290, 0, 410};
    b.Solid(lh + Vector3(0, 1, 0), {12, 2, 12}, kStone);
    for (int i = 0; i < 6; ++i)
        b.Draw(*eng::Primitives::Cylinder(3.2f - 0.2f * i, 5, 10), lh + Vector3(0, 4.5f + 5 * i, 0),
               Quaternion::identity(), i % 2 ? kRed : kWhite);
    b.Draw(*eng::Primitives::Cylinder(2.4f, 3, 10), lh + Vector3(0, 33.5f, 0),
           Quaternion::identity(), Color::FromBytes(255, 226, 120));
    b.Draw(*eng::Primitives::Cylinder(2.8f, 1, 10), lh + Vector3(0, 35.5f, 0),
           Quaternion::identity(), kRed);
    b.Collider(lh + Vector3(0, 18, 0), {5.5f, 36, 5.5f});
}

void Landmarks(MapBatch& b, const MapTerrain& t) {
    // The sky gate the aeroplanes fly through: two towers and a beam high above the ground.
    for (float x : {-60.0f, 60.0f}) {
        b.Solid(kSkyGate + Vector3(x, 60, 0), {10, 120, 10}, kRed);
        for (float y = 20; y < 120; y += 20)
            b.Paint(kSkyGate + Vector3(x, y, 0), {10.4f, 4, 10.4f}, kWhite);
    }
    b.Solid(kSkyGate + Vector3(0, 116, 0), {130, 8, 8}, kRed);
    // Arches over the roads: the town's gate and the square's (the finish).
    const auto arch = [&](Vector3 at, float yawDeg, Color c) {
        const Quaternion rot = Quaternion::Euler(0, yawDeg, 0);
        for (float x : {-8.0f, 8.0f})
            b.Solid(at + rot * Vector3(x, 5, 0), {1.5f, 10, 1.5f}, c, rot);
        b.Solid(at + Vector3(0, 10.5f, 0), {18, 1.5f, 1.5f}, c, rot);
    };
    arch({-600, 0, -560}, 0, Color::FromBytes(70, 110, 200));
    arch({-350, 0, 700}, 82, Color::FromBytes(250, 160, 30));
    // Radio masts on two hilltops, a stone arch on the north hill and a windmill by the town.
    for (Vector2 top : {Vector2{-800, 200}, Vector2{250, -300}}) {
        const Vector3 base = t.At(top.x, top.y);
        for (int i = 0; i < 6; ++i)
            b.Solid(base + Vector3(0, 4 + 8 * i, 0), {2.5f - 0.25f * i, 8, 2.5f - 0.25f * i},
                    i % 2 ? kWhite : kRed);
    }
    const Vector3 hill = t.At(0, 560);
    for (float x : {-14.0f, 14.0f}) b.Solid(hill + Vector3(x, 12, 0), {7, 26, 7}, kStone);
    b.Solid(hill + Vector3(0, 27, 0), {36, 6, 7}, kStone);
    const Vector3 mill{-680, 0, -560};
    b.Draw(*eng::Primitives::Cylinder(4, 16, 10), mill + Vector3(0, 8, 0), Quaternion::identity(),
           kWhite);
    b.Collider(mill + Vector3(0, 8, 0), {6, 16, 6});
    for (float roll : {0.0f, 90.0f})
        b.Paint(mill + Vector3(0, 16, -4.4f), {1.2f, 18, 0.3f}, kWood,
                Quaternion::Euler(0, 0, roll + 20));
    // The town: houses along the road out of it, and round the square.
    Scatter rnd(7);
    const auto houses = [&](Vector3 start, Vector3 step, int count, float side) {
        for (int i = 0; i < count; ++i) {
            const Vector3 at = start + step * static_cast<float>(i);
            const float w = rnd.Range(8, 12), d = rnd.Range(8, 12), h = rnd.Range(5, 9);
            const Color wall = Color::FromBytes(static_cast<uint8_t>(rnd.Range(200, 245)),
                                                static_cast<uint8_t>(rnd.Range(180, 225)),
                                                static_cast<uint8_t>(rnd.Range(150, 200)));
            b.Solid(at + Vector3(side, h * 0.5f, 0), {w, h, d}, wall);
            b.Draw(*eng::Primitives::Wedge({w + 1, 3, d * 0.5f + 0.5f}),
                   at + Vector3(side, h + 1.5f, -d * 0.25f), Quaternion::identity(),
                   Color::FromBytes(170, 70, 50));
            b.Draw(*eng::Primitives::Wedge({w + 1, 3, d * 0.5f + 0.5f}),
                   at + Vector3(side, h + 1.5f, d * 0.25f), Quaternion::Euler(0, 180, 0),
                   Color::FromBytes(170, 70, 50));
        }
    };
    houses({-600, 0, -520}, {0, 0, 30}, 6, -22);
    houses({-600, 0, -505}, {0, 0, 30}, 6, 22);
    houses({-380, 0, 740}, {30, 0, 0}, 3, 0);
}

// Jumps beside the roads, off the stages' routes: wedges with a convex collider.
void Ramps(MapBatch& b, const OpenWorldMap& m) {
    for (const MapRamp& r : m.ramps) {
        const Quaternion rot = Quaternion::Euler(0, r.foot.yaw, 0);
        const Vector3 foot = r.foot.position, size = r.size;
        b.Draw(*eng::Primitives::Wedge(size), foot + rot * Vector3(0, size.y * 0.5f, size.z * 0.5f),
               rot, Color::FromBytes(235, 140, 40));
        const float hw = size.x * 0.5f;
        b.Hull(foot, rot,
               {{-hw, 0, 0},
                {hw, 0, 0},
                {-hw, 0, size.z},
                {hw, 0, size.z},
                {-hw, size.y, size.z},
                {hw, size.y, size.z}});
    }
}

void Loops(MapBatch& b, const OpenWorldMap& m) {
    for (const MapLoop& l : m.loops)
        b.SolidMesh(*eng::Primitives::LoopSegment(l.radius, l.width, 0, 360, 48, l.shift, 0.3f),
                    l.entry.position, Quaternion::Euler(0, l.entry.yaw, 0),
                    Color::FromBytes(220, 60, 60));
}

// Trees and rocks over the open ground, clear of roads, yards, the lake and the stages' routes.
void Nature(MapBatch& b, const MapTerrain& t, const OpenWorldMap& m) {
    const auto nearRoute = [&](Vector2 p, float clear) {
        for (const MapStage& s : m.stages)
            for (size_t i = 0; i + 1 < s.route.size(); ++i) {
                const Vector2 a{s.route[i].x, s.route[i].z}, c{s.route[i + 1].x, s.route[i + 1].z};
                const Vector2 ab = c - a, ap = p - a;
                const float len2 = ab.x * ab.x + ab.y * ab.y;
                const float k = len2 > 0 ? eng::Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0;
                const Vector2 d = ap - ab * k;
                if (d.x * d.x + d.y * d.y < clear * clear) return true;
            }
        return false;
    };
    const auto open = [&](Vector2 p, float clear) {
        return t.LakeInside(p.x, p.y) < -clear && t.FlatDistance(p.x, p.y) > clear &&
               !nearRoute(p, clear + 10) && std::fabs(p.x) < 860 && std::fabs(p.y) < 860;
    };
    const auto pine =
        eng::Primitives::FromTriangles({{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, {0, 7, 0}},
                                       {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
    const auto trunk = eng::Primitives::Box({0.8f, 3, 0.8f});
    const Color leaves[] = {Color::FromBytes(46, 110, 52), Color::FromBytes(64, 128, 58)};
    Scatter rnd(22);
    int trees = 0;
    const auto plant = [&](Vector2 p) {
        const Vector3 base = t.At(p.x, p.y) + Vector3(0, -0.3f, 0);
        const Quaternion rot = Quaternion::Euler(0, rnd.Range(0, 90), 0);
        b.Draw(*trunk, base + Vector3(0, 1.5f, 0), rot, kWood);
        b.Draw(*pine, base + Vector3(0, 2.5f, 0), rot, leaves[trees % 2]);
        b.Draw(*pine, base + Vector3(0, 5.5f, 0), rot, leaves[(trees + 1) % 2]);
        b.Collider(base + Vector3(0, 1.5f, 0), {0.8f, 3, 0.8f}, rot);
        ++trees;
    };
    for (int tries = 0; tries < 2000 && trees < 220; ++tries) {
        const Vector2 p{rnd.Range(-860, 860), rnd.Range(-860, 860)};
        if (open(p, 12) && t.Normal(p.x, p.y).y > 0.85f) plant(p);
    }
    // The island's copse, on its dry top.
    for (int tries = 0; tries < 60; ++tries) {
        const Vector2 p{kIsland.x + rnd.Range(-25, 25), kIsland.y + rnd.Range(-25, 25)};
        if (t.Height(p.x, p.y) > 1.5f) plant(p);
    }
    Scatter rocks(5);
    int placed = 0;
    for (int tries = 0; tries < 1000 && placed < 50; ++tries) {
        const Vector2 p{rocks.Range(-860, 860), rocks.Range(-860, 860)};
        if (!open(p, 10)) continue;
        const float r = rocks.Range(1.5f, 4.5f);
        auto mesh = eng::Primitives::Sphere(r, 6, 4);
        for (Vector3& v : mesh->vertices)
            v = {v.x * rocks.Range(0.8f, 1.2f), v.y * rocks.Range(0.5f, 0.8f),
                 v.z * rocks.Range(0.8f, 1.2f)};
        mesh->RecalculateNormals();
        const Vector3 at = t.At(p.x, p.y);
        b.Draw(*mesh, at, Quaternion::identity(), kStone);
        b.Hull(at, Quaternion::identity(), mesh->vertices);
        ++placed;
    }
}

}  // namespace

OpenWorldMap BuildOpenWorldMap(eng::World& w) {
    OpenWorldMap m = Layout();
    const MapTerrain terrain = Terrain();
    terrain.Build(w);
    eng::MakeWater(w, {kLakeCentre.x, kWaterLevel, kLakeCentre.y},
                   {kLakeHalf.x * 2, kLakeHalf.y * 2}, kWaterLevel - kLakeBed + 1);

    MapBatch b(w);
    Roads(b);
    Airfield(b);
    Yards(b, m);
    for (const MapPose& p : m.stages[3].parked) Pad(b, p.position, 15);
    Pad(b, {kHillPad.x, kHillPadHeight, kHillPad.y}, 20);
    Lakeside(b);
    Landmarks(b, terrain);
    Ramps(b, m);
    Loops(b, m);
    Nature(b, terrain, m);
    // Beyond the rim the high ground goes on out of sight.
    const float edge = terrain.size * 0.5f, top = terrain.rimHeight;
    for (Vector3 c : {Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(-1, 0, 0)})
        b.Solid(c * (edge * 2) + Vector3(0, top - 1, 0),
                c.x != 0 ? Vector3(2000, 2, 6000) : Vector3(2000, 2, 2000),
                Color::FromBytes(80, 132, 70));
    b.Flush("OpenWorld");

    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(45, 30, 0));
    sun->AddComponent<eng::Light>();
    return m;
}

}  // namespace openworld
