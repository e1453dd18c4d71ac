/*
 * Builds the world objects of a loaded level from its description. BuildLevelGeometry runs a
 * Builder, whose Build method creates a root, the track pieces, props and items, and then the
 * trigger volumes, recording in one BuiltLevel the objects that callers need to find again. Track
 * pieces get a painted mesh and a matching collider, while gaps stay empty. Triggers carry a tag
 * and a layer but no gameplay, which is attached by tag afterwards. The monster truck mode swaps
 * the finish and confetti triggers for truck targets, parked trucks and boarding zones.
 */
#include "content/levels/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "content/levels/track_geometry.h"
#include "engine/anim/animation_player.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace levels {

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Vector3;

namespace {

constexpr Color kStraightColor = Color::FromBytes(92, 104, 122);
constexpr Color kCurveColor = Color::FromBytes(84, 112, 140);
constexpr Color kRampColor = Color::FromBytes(214, 128, 52);
constexpr Color kKickerColor = Color::FromBytes(236, 96, 40);
constexpr Color kLoopColor = Color::FromBytes(206, 52, 60);
constexpr Color kQuarterPipeColor = Color::FromBytes(240, 190, 40);
constexpr Color kBridgeColor = Color::FromBytes(140, 96, 60);
constexpr Color kPlatformColor = Color::FromBytes(70, 170, 96);
constexpr Color kPropColor = Color::FromBytes(170, 170, 160);
constexpr Color kTruckColor = Color::FromBytes(190, 40, 36);
constexpr Color kCabColor = Color::FromBytes(230, 230, 235);
constexpr Color kCoinColor = Color::FromBytes(255, 200, 30);
constexpr Color kStarColor = Color::FromBytes(255, 240, 120);
constexpr Color kNitroColor = Color::FromBytes(40, 140, 255);
constexpr Color kPadColor = Color::FromBytes(0, 230, 255, 200);
constexpr Color kFinishColor = Color::FromBytes(250, 250, 250);
constexpr Color kCheckpointColor = Color::FromBytes(60, 220, 90, 110);
constexpr Color kTargetColor = Color::FromBytes(255, 140, 0, 140);

// One segment for each 7.5 degrees of arc.
constexpr int kArcSegmentsPer90 = 12;  // smoothness of curves and quarter-pipes
// Also 7.5 degrees a segment over the full 360, so loops look as smooth as curves.
constexpr int kLoopSegments = 48;
constexpr float kLoopThickness = 0.4f;  // metres
constexpr float kKickerDeck = 0.2f;     // metres below a quarter-pipe's surface

// A positive angle turns +Z towards +X, which is why a curve with a positive angle bends to the
// right.
Quaternion Yaw(float degrees) {
    return Quaternion::Euler(0, degrees, 0);
}

// Flat-faced mesh lists, shared between the renderer and a mesh collider.
struct MeshLists {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    // The corners must go round the face in order, as it is split into a-b-c and a-c-d. Each call
    // adds four vertices of its own, so the second quad uses indices 4, 5, 6 and 4, 6, 7. Sharing
    // vertices between faces would round off the edges in the shading.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The mesh collider takes signed indices while the renderer's mesh uses unsigned ones, hence
    // the copy.
    std::vector<int> Triangles() const { return {indices.begin(), indices.end()}; }
};

// One cross-section of a swept deck: the centre of its top, its right and up directions.
struct Section {
    // `right` and `up` are expected to be unit length, since Sweep scales them by the width and
    // thickness in metres.
    Vector3 centre, right, up;
};

// A deck of `width` x `thickness` swept along the sections (local space of the piece).
MeshLists Sweep(const std::vector<Section>& s, float width, float thickness) {
    MeshLists m;
    // Corner helpers: top or bottom, then left or right, at section k. The bottom is found along
    // the section's own `up`, so the deck keeps its thickness on a slope.
    auto tl = [&](size_t k) { return s[k].centre - s[k].right * (width / 2); };
    auto tr = [&](size_t k) { return s[k].centre + s[k].right * (width / 2); };
    auto bl = [&](size_t k) { return tl(k) - s[k].up * thickness; };
    auto br = [&](size_t k) { return tr(k) - s[k].up * thickness; };
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        m.Quad(tl(k), tl(k + 1), tr(k + 1), tr(k));  // top
        m.Quad(bl(k + 1), bl(k), br(k), br(k + 1));  // bottom
        m.Quad(bl(k + 1), tl(k + 1), tl(k), bl(k));  // left side
        m.Quad(br(k), tr(k), tr(k + 1), br(k + 1));  // right side
    }
    // Index of the last section, where the exit face closes the deck.
    size_t n = s.size() - 1;
    m.Quad(bl(0), tl(0), tr(0), br(0));  // entry face
    m.Quad(br(n), tr(n), tl(n), bl(n));  // exit face
    return m;
}

// Position and yaw are set in world space, not relative to the parent. A marker can therefore hang
// under a turned trigger and still stand where the level file puts it.
GameObject* Child(eng::World& world, eng::Transform& parent, std::string name,
                  const Vector3& position, float yaw) {
    GameObject* go = world.Create(std::move(name), &parent);
    go->transform().SetPosition(position);
    go->transform().SetRotation(Yaw(yaw));
    return go;
}

eng::MeshRenderer* Paint(GameObject& go, eng::MeshPtr mesh, Color color) {
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return r;
}

// Moves the vertices instead of the object, so the object's origin can stay at a piece's entry
// while the box extends ahead of it. The mesh is edited in place and then marked as changed.
eng::MeshPtr ShiftedBox(const Vector3& size, const Vector3& centre) {
    eng::MeshPtr m = eng::Primitives::Box(size);
    for (Vector3& v : m->vertices) v += centre;
    m->MarkChanged();
    return m;
}

// The centre is in the object's own space and must be the same one given to ShiftedBox, or the car
// would drive on something other than what is drawn.
eng::BoxCollider* SolidBox(GameObject& go, const Vector3& size, const Vector3& centre) {
    auto* c = go.AddComponent<eng::BoxCollider>();
    c->size = size;
    c->center = centre;
    return c;
}

// A plain object with a trigger box: the gameplay component for it is added by tag later.
GameObject* Trigger(eng::World& world, eng::Transform& parent, const char* tag,
                    const VolumeDesc& v) {
    GameObject* go = Child(world, parent, tag, v.position, v.yaw);
    go->tag = tag;
    // The name, the tag and the layer are set here for volume triggers; pickups and platform
    // catchers use other shapes or parents and repeat these steps themselves.
    go->SetLayer(kTriggerLayer);
    auto* c = go->AddComponent<eng::BoxCollider>();
    c->size = v.size;
    c->isTrigger = true;
    return go;
}

// An empty object that stores a pose for later use, such as a spawn point.
GameObject* Marker(eng::World& world, eng::Transform& parent, std::string name,
                   const PoseDesc& pose) {
    return Child(world, parent, std::move(name), pose.position, pose.yaw);
}

// Holds references to the world and the level, which must stay alive until Build returns. Meant
// for a single Build call, since the results are appended to `out_` and a second run would list
// everything twice.
class Builder {
public:
    Builder(eng::World& world, const LevelFile& level, const LevelBuildOptions& options,
            eng::Transform* parent)
        : world_(world), level_(level), options_(options), parent_(parent) {}

    BuiltLevel Build() {
        const LevelGeometryDesc& g = level_.geometry;
        // A level without a name still gets a named root.
        out_.root = world_.Create(level_.name.empty() ? "Level" : level_.name, parent_);
        eng::Transform& root = out_.root->transform();
        out_.spawnPoint = Marker(world_, root, "PlayerSpawnPoint", level_.record.playerSpawnPoint);

        eng::Transform& track = world_.Create("Track", &root)->transform();
        for (size_t i = 0; i < g.pieces.size(); ++i) Piece(track, i, g.pieces[i]);

        eng::Transform& props = world_.Create("Props", &root)->transform();
        for (const PropDesc& p : g.props) Prop(props, "Prop", p);
        for (const ParkedTruckDesc& t : g.parkedTrucks) Truck(props, "ParkedTruck", t.pose);
        eng::Transform& items = world_.Create("Items", &root)->transform();
        // Items and their spawn points are pushed in pairs, so index i in one list belongs to
        // index i in the other. The marker is a sibling of the item, not its child, so it stays at
        // the starting place when the item is knocked away.
        for (const ItemDesc& item : level_.record.Items) {
            out_.items.push_back(Prop(items, item.name, item.prop));
            out_.itemSpawnPoints.push_back(Marker(world_, items, item.name + " SpawnPoint",
                                                  {item.prop.position, item.prop.yaw}));
        }

        eng::Transform& triggers = world_.Create("Triggers", &root)->transform();
        Checkpoints(triggers);
        for (const FailZoneDesc& f : g.failZones) Trigger(world_, triggers, kFailZoneTag, f.volume);
        Pickups(triggers);
        NitroPads(triggers);
        SlowMotion(triggers);
        GravityProps(triggers);
        // The two modes exclude each other: in truck mode no finish triggers are made and
        // `finishPoints` stays empty.
        if (options_.monsterTruckMode) {
            MonsterTruck(triggers);
        } else {
            Finishes(triggers);
            if (g.confetti) Trigger(world_, triggers, kConfettiTag, g.confetti->volume);
        }
        return out_;
    }

private:
    void Piece(eng::Transform& track, size_t index, const PieceDesc& piece) {
        // The number is the piece's index in the level file. Gaps get no object but still use up a
        // number, so names match the pieces[n] of the loader's messages.
        std::string name = std::string(PieceKindName(piece)) + " " + std::to_string(index);
        Color color = PieceColor(piece);
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, GapDesc>) {
                    // Leaves the visitor only; the loop in Build goes on with the next piece.
                    return;  // open air
                } else if constexpr (std::is_same_v<T, MovingPlatformDesc>) {
                    Platform(track, name, p, color);
                } else {
                    GameObject* go = Child(world_, track, name, p.position, p.yaw);
                    Deck(*go, p, color);
                }
            },
            piece);
    }

    // Adds the mesh and collider of one piece to its object. The object's origin is the middle of
    // the entry edge at the top of the deck, and the piece runs along local +Z, so a piece can be
    // placed by its entry alone.
    template <class T>
    void Deck(GameObject& go, const T& p, Color color) {
        if constexpr (std::is_same_v<T, StraightDesc> || std::is_same_v<T, NarrowBridgeDesc>) {
            // A box is the steadiest ground for wheel rays.
            Vector3 size{p.width, p.thickness, p.length};
            // Half the thickness down and half the length ahead: a deck 60 m long and 1 m thick is
            // centred at (0, -0.5, 30), which puts its top at height 0.
            Vector3 centre{0, -p.thickness / 2, p.length / 2};
            Paint(go, ShiftedBox(size, centre), color);
            SolidBox(go, size, centre);
        } else if constexpr (std::is_same_v<T, KickerDesc>) {
            // Height at the lip from the length and the angle: 10 m at 16 degrees gives about 2.87
            // m.
            float h = p.length * std::tan(p.angle * eng::kDeg2Rad);
            Vector3 size{p.width, h, p.length};
            eng::MeshPtr mesh = eng::Primitives::Wedge(size);
            // Shifts the wedge by half its height and half its length, so the low edge lies at the
            // entry.
            for (Vector3& v : mesh->vertices) v += Vector3{0, h / 2, p.length / 2};
            mesh->MarkChanged();
            Paint(go, mesh, color);
            // A wedge is convex, so the hull of its vertices is its exact shape. `mesh` was passed
            // to Paint by copy of the pointer and is still valid here.
            go.AddComponent<eng::MeshCollider>()->SetConvexHull(mesh->vertices);
        } else if constexpr (std::is_same_v<T, LoopDesc>) {
            eng::MeshPtr mesh = eng::Primitives::LoopSegment(
                p.radius, p.width, 0, 360, kLoopSegments, p.offset, kLoopThickness);
            Paint(go, mesh, color);
            std::vector<int> tris(mesh->indices.begin(), mesh->indices.end());
            // Has to be a triangle mesh: a convex hull would fill in the inside of the loop and
            // the car could not enter it.
            go.AddComponent<eng::MeshCollider>()->SetTriangleMesh(mesh->vertices, tris);
        } else {
            // Ramps, curves and quarter-pipes: swept decks.
            std::vector<Section> s;
            float thickness = 1;
            bool convex = false;
            if constexpr (std::is_same_v<T, RampDesc>) {
                // Direction of travel up the slope. The deck's underside is offset at a right
                // angle to it, not straight down.
                Vector3 along = Vector3{0, p.rise, p.length}.normalized();
                Vector3 up = Vector3::Cross(along, Vector3::right());  // left-handed: +Z x +X = +Y
                s = {{{0, 0, 0}, Vector3::right(), up},
                     {{0, p.rise, p.length}, Vector3::right(), up}};
                thickness = p.thickness;
                // A straight ramp is a slanted box, so a hull of its corners fits exactly.
                convex = true;
            } else if constexpr (std::is_same_v<T, CurveDesc>) {
                // 90 degrees gives 12 segments and 45 gives 6. A slight bend of 5 degrees would
                // round up to 1, so at least 2 are used to keep it from becoming a straight plank.
                int n = std::max(
                    2, static_cast<int>(std::ceil(std::fabs(p.angle) / 90 * kArcSegmentsPer90)));
                // The arc is worked out for a right turn and mirrored in x for a negative angle.
                float sign = p.angle > 0 ? 1.0f : -1.0f;
                for (int k = 0; k <= n; ++k) {
                    float a = std::fabs(p.angle) * eng::kDeg2Rad * k / n;
                    // Point on the centre line: at 90 degrees with a radius of 20 it reaches (20,
                    // 0, 20).
                    Vector3 c{sign * p.radius * (1 - std::cos(a)), 0, p.radius * std::sin(a)};
                    // Turned with the signed angle, so the deck's edge stays square to the
                    // direction of travel in both left and right bends.
                    Vector3 right = Yaw(p.angle * k / n) * Vector3::right();
                    s.push_back({c, right, Vector3::up()});
                }
                thickness = p.thickness;
            } else if constexpr (std::is_same_v<T, QuarterPipeDesc>) {
                int n = std::max(2, static_cast<int>(std::ceil(p.angle / 90 * kArcSegmentsPer90)));
                for (int k = 0; k <= n; ++k) {
                    float a = p.angle * eng::kDeg2Rad * k / n;
                    Vector3 c{0, p.radius * (1 - std::cos(a)), p.radius * std::sin(a)};
                    // Points from the surface to the centre of the arc: straight up at the entry,
                    // and back along -Z once the pipe stands at 90 degrees.
                    Vector3 up{0, std::cos(a), -std::sin(a)};
                    s.push_back({c, Vector3::right(), up});
                }
                // Comes to 1 m, added on the outer side of the arc and away from the driving
                // surface.
                thickness = kKickerDeck + 0.8f;
            }
            MeshLists m = Sweep(s, p.width, thickness);
            Paint(go, eng::Primitives::FromTriangles(m.vertices, m.indices), color);
            auto* c = go.AddComponent<eng::MeshCollider>();
            if (convex)
                c->SetConvexHull(m.vertices);
            else
                c->SetTriangleMesh(m.vertices, m.Triangles());
        }
    }

    // The anchor stands at the entry; its player moves the deck along the path once the
    // platform's gameplay component enables it (the player starts disabled).
    void Platform(eng::Transform& track, const std::string& name, const MovingPlatformDesc& p,
                  Color color) {
        GameObject* anchor = Child(world_, track, name, p.position, p.yaw);
        GameObject* deck = world_.Create("Deck", &anchor->transform());
        // Puts the deck's top level with the anchor and its near edge at the anchor, in line with
        // how fixed pieces are placed.
        Vector3 rest{0, -p.thickness / 2, p.length / 2};
        deck->transform().SetLocalPosition(rest);
        Vector3 size{p.width, p.thickness, p.length};
        Paint(*deck, eng::Primitives::Box(size), color);
        SolidBox(*deck, size, {});
        auto* body = deck->AddComponent<eng::Rigidbody>();
        // Moved by the animation and not by forces, so neither gravity nor the car's weight pushes
        // it down.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);

        // The trigger that catches the car rides on the deck.
        GameObject* catcher = world_.Create(kMovingPlatformTag, &deck->transform());
        catcher->tag = kMovingPlatformTag;
        catcher->SetLayer(kTriggerLayer);
        // The deck's origin is at the middle of its box, so half the thickness reaches the top and
        // 1 m more is the centre of the 2 m high trigger. It covers the space from the deck's
        // surface to 2 m above it.
        catcher->transform().SetLocalPosition({0, p.thickness / 2 + 1, 0});
        auto* trigger = catcher->AddComponent<eng::BoxCollider>();
        trigger->size = {p.width, 2, p.length};
        trigger->isTrigger = true;

        std::vector<eng::Keyframe> keys;
        // The keys set the deck's whole local position, so the resting place is added to each
        // offset; without it the deck would jump as soon as the player starts.
        for (const PathKeyDesc& k : p.path) keys.push_back({k.time, rest + k.offset});
        float length = p.path.empty() ? 0 : p.path.back().time;
        // Appends the way back in mirrored time, without repeating the turning point. Keys at 0, 2
        // and 5 s gain 8 and 10 s, and the length doubles from 5 to 10.
        if (p.pingPong && keys.size() > 1) {
            for (size_t i = keys.size() - 1; i-- > 0;)
                keys.push_back({2 * length - p.path[i].time, rest + p.path[i].offset});
            length *= 2;
        }
        auto* player = anchor->AddComponent<eng::AnimationPlayer>();
        // The track finds its target by the name "Deck", so the child object must keep that name.
        // The lower limit stops an empty path from making a state of zero length.
        player->AddState("Move", std::max(length, 0.01f), p.pingPong).Position(keys, "Deck");
        player->defaultState = "Move";
        player->SetEnabled(false);
        // Lists the anchor, not the deck, because the anchor carries the animation player.
        out_.movingPlatforms.push_back(anchor);
    }

    // Shared by loose props, items and falling props. The collider comes from the shape and the
    // rigid body from the mass.
    GameObject* Prop(eng::Transform& parent, const std::string& name, const PropDesc& p) {
        GameObject* go = Child(world_, parent, name, p.position, p.yaw);
        switch (p.shape) {
            case PropShape::Box:
                Paint(*go, eng::Primitives::Shared::Box(p.size), kPropColor);
                SolidBox(*go, p.size, {});
                break;
            case PropShape::Cylinder: {
                // Takes the wider of x and z, so the cylinder is always round: a size of 1 by 2 by
                // 0.8 gives a radius of 0.5 and a height of 2.
                float r = std::max(p.size.x, p.size.z) / 2;
                Paint(*go, eng::Primitives::Shared::Cylinder(r, p.size.y), kPropColor);
                // A hull of the cylinder's own vertices: close enough for knocking it over.
                eng::MeshPtr hull = eng::Primitives::Shared::Cylinder(r, p.size.y, 12);
                go->AddComponent<eng::MeshCollider>()->SetConvexHull(hull->vertices);
                break;
            }
            case PropShape::Sphere:
                // Only the x size counts for a sphere, as its diameter.
                Paint(*go, eng::Primitives::Shared::Sphere(p.size.x / 2), kPropColor);
                go->AddComponent<eng::SphereCollider>()->radius = p.size.x / 2;
                break;
        }
        // Without a mass the prop is a fixed obstacle, and its `ball` flag then has no effect.
        if (p.mass > 0) {
            auto* body = go->AddComponent<eng::Rigidbody>();
            body->SetMass(p.mass);
            // A ball waits in place until the player touches it.
            if (p.ball) body->SetIsKinematic(true);
        }
        return go;
    }

    // The pose is on the ground under the middle of the truck: both boxes and the collider start
    // at height 0.
    GameObject* Truck(eng::Transform& parent, const std::string& name, const PoseDesc& pose) {
        GameObject* go = Marker(world_, parent, name, pose);
        const Vector3& s = kParkedTruckSize;
        // The body takes the rear 70 percent of the length at 60 percent of the height, and the
        // cab the front 30 percent at full height. Along z they meet at 0.2 of the length ahead of
        // the middle, so neither overlaps the other.
        Vector3 body{s.x, s.y * 0.6f, s.z * 0.7f};
        Vector3 bodyCentre{0, s.y * 0.3f, -s.z * 0.15f};
        Vector3 cab{s.x, s.y, s.z * 0.3f};
        Vector3 cabCentre{0, s.y * 0.5f, s.z * 0.35f};
        Paint(*go, ShiftedBox(body, bodyCentre), kTruckColor);
        GameObject* cabGo = world_.Create("Cab", &go->transform());
        Paint(*cabGo, ShiftedBox(cab, cabCentre), kCabColor);
        // One box round the whole truck, so the space above the low body is solid as well.
        SolidBox(*go, s, {0, s.y / 2, 0});
        return go;
    }

    void Checkpoints(eng::Transform& parent) {
        for (const CheckpointDesc& c : level_.geometry.checkpoints) {
            GameObject* go = Trigger(world_, parent, kCheckpointTag, c.volume);
            // Without a respawn pose in the file, the car comes back at the middle of the
            // checkpoint volume with the volume's yaw.
            PoseDesc spawn =
                c.hasRespawn ? c.playerSpawnPosition : PoseDesc{c.volume.position, c.volume.yaw};
            Marker(world_, go->transform(), "SpawnPosition", spawn);
            GameObject* indicator = world_.Create("Indicator", &go->transform());
            indicator->transform().SetLocalPosition({});
            // A panel 0.2 m thick through the middle of the volume, as wide and high as the
            // trigger. It has no collider of its own.
            Paint(*indicator,
                  eng::Primitives::Shared::Box({c.volume.size.x, c.volume.size.y, 0.2f}),
                  kCheckpointColor);
        }
    }

    void Pickups(eng::Transform& parent) {
        for (const PickupDesc& p : level_.geometry.pickups) {
            for (int i = 0; i < p.count; ++i) {
                const char* tag = p.pickupType == PickupType::Star    ? kStarTag
                                  : p.pickupType == PickupType::Nitro ? kNitroPickupTag
                                                                      : kCoinTag;
                // Copies are spread evenly from the first position: a count of 5 with a step of 4
                // m along z puts them at 0, 4, 8, 12 and 16 m.
                GameObject* go = Child(world_, parent, tag, p.position + p.step * float(i), 0);
                go->tag = tag;
                go->SetLayer(kTriggerLayer);
                auto* c = go->AddComponent<eng::SphereCollider>();
                // Wider than anything drawn below, so a car collects a coin of 0.5 m radius
                // without touching its rim.
                c->radius = 1.2f;
                c->isTrigger = true;
                switch (p.pickupType) {
                    case PickupType::Coin:
                        // Stands on its rim, facing along the track.
                        go->transform().SetRotation(Quaternion::Euler(90, 0, 0));
                        Paint(*go, eng::Primitives::Shared::Cylinder(0.5f, 0.12f), kCoinColor);
                        break;
                    case PickupType::Star:
                        Paint(*go, eng::Primitives::Shared::Sphere(0.6f, 10, 6), kStarColor);
                        break;
                    case PickupType::Nitro:
                        Paint(*go, eng::Primitives::Shared::Cylinder(0.35f, 0.9f), kNitroColor);
                        break;
                }
            }
        }
    }

    void NitroPads(eng::Transform& parent) {
        for (const NitroPadDesc& p : level_.geometry.nitroPads) {
            GameObject* go = Trigger(world_, parent, kNitroPadTag, p.volume);
            // The pad's own renderer (the pad hides it while the car is on it), flat on the road.
            Vector3 plate{p.volume.size.x, 0.04f, p.volume.size.z};
            // The trigger's origin is at its middle, so the plate goes down by half the height and
            // up again by half its own thickness. For a volume 3 m high its centre is at -1.48 and
            // its underside at the very bottom.
            Paint(*go, ShiftedBox(plate, {0, -p.volume.size.y / 2 + 0.02f, 0}), kPadColor);
        }
    }

    void SlowMotion(eng::Transform& parent) {
        for (const SlowMotionZoneDesc& z : level_.geometry.slowMotionZones) {
            GameObject* go = Trigger(world_, parent, kSlowMotionTag, z.volume);
            for (size_t i = 0; i < z.cameraPositionsToReach.size(); ++i) {
                GameObject* m =
                    world_.Create("CameraPosition " + std::to_string(i), &go->transform());
                // Local to the zone, so the camera markers move and turn with it when the zone is
                // placed elsewhere.
                m->transform().SetLocalPosition(z.cameraPositionsToReach[i].position);
                m->transform().SetLocalRotation(
                    Quaternion::Euler(z.cameraPositionsToReach[i].euler));
            }
        }
    }

    void GravityProps(eng::Transform& parent) {
        for (const GravityPropDesc& gp : level_.geometry.gravityProps) {
            GameObject* go = Trigger(world_, parent, kGravityTriggerTag, gp.volume);
            for (const PropDesc& p : gp.props) {
                PropDesc held = p;
                // Prop adds a rigid body only for a mass above 0, and the lines below need one, so
                // a weightless entry is raised to 1. The copy leaves the level's own description
                // as it was.
                held.mass = std::max(p.mass, 1.0f);
                GameObject* prop = Prop(go->transform(), "FallingProp", held);
                auto* body = prop->GetComponent<eng::Rigidbody>();
                // Set after Prop, so it holds for every shape, ball or not.
                body->SetIsKinematic(true);  // held in the air until the trigger lets go
                body->SetUseGravity(false);
            }
        }
    }

    void Finishes(eng::Transform& parent) {
        for (const ObjectiveDesc& o : level_.record.Objectives) {
            if (!o.FinishPoint) {
                // A null keeps the list in step with the objectives, so index i is still the
                // finish of objective i.
                out_.finishPoints.push_back(nullptr);
                continue;
            }
            GameObject* go = Trigger(world_, parent, kFinishTag, *o.FinishPoint);
            GameObject* banner = world_.Create("Banner", &go->transform());
            const Vector3& s = o.FinishPoint->size;
            // At the top edge of the volume: for a size of 10 by 5 by 3 the banner is 10 m wide
            // and sits 2.5 m above the middle.
            banner->transform().SetLocalPosition({0, s.y / 2, 0});
            Paint(*banner, eng::Primitives::Box({s.x, 0.6f, 0.3f}), kFinishColor);
            out_.finishPoints.push_back(go);
        }
    }

    void MonsterTruck(eng::Transform& parent) {
        if (!level_.geometry.monsterTruck) return;
        const MonsterTruckDesc& mt = *level_.geometry.monsterTruck;
        // One slot for each pointer from 0 to 3; those the level does not describe stay null.
        out_.truckTargets.assign(4, nullptr);
        for (const TruckTargetDesc& t : mt.targets) {
            if (t.pointer < 0 || t.pointer > 3) continue;  // the level checks report it
            GameObject* go = Trigger(world_, parent, kTruckTargetTag, t.volume);
            go->name = std::string(kTruckTargetTag) + " " + std::to_string(t.pointer);
            Paint(*go, eng::Primitives::Box(t.volume.size), kTargetColor);
            // Stored by pointer and not by order in the file, so the targets may be listed in any
            // order.
            out_.truckTargets[t.pointer] = go;
        }
        for (size_t i = 0; i < mt.parkedTrucks.size(); ++i)
            out_.parkedTrucks.push_back(
                Truck(parent, "DummyTruck " + std::to_string(i), mt.parkedTrucks[i].pose));
        for (const VolumeDesc& z : mt.boardingZones)
            out_.boardingZones.push_back(Trigger(world_, parent, kBoardingZoneTag, z));
    }

    eng::World& world_;
    const LevelFile& level_;
    LevelBuildOptions options_;
    eng::Transform* parent_;
    BuiltLevel out_;
};

}  // namespace

// Picks the colour from the piece's type at compile time. A gap has no branch of its own and ends
// in the clear colour, which is never painted because Piece skips gaps.
Color PieceColor(const PieceDesc& piece) {
    return std::visit(
        [](const auto& p) -> Color {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, StraightDesc>)
                return kStraightColor;
            else if constexpr (std::is_same_v<T, CurveDesc>)
                return kCurveColor;
            else if constexpr (std::is_same_v<T, RampDesc>)
                return kRampColor;
            else if constexpr (std::is_same_v<T, KickerDesc>)
                return kKickerColor;
            else if constexpr (std::is_same_v<T, LoopDesc>)
                return kLoopColor;
            else if constexpr (std::is_same_v<T, QuarterPipeDesc>)
                return kQuarterPipeColor;
            else if constexpr (std::is_same_v<T, NarrowBridgeDesc>)
                return kBridgeColor;
            else if constexpr (std::is_same_v<T, MovingPlatformDesc>)
                return kPlatformColor;
            else
                return Color::clear();
        },
        piece);
}

BuiltLevel BuildLevelGeometry(eng::World& world, const LevelFile& level,
                              const LevelBuildOptions& options, eng::Transform* parent) {
    // A locked slot creates nothing in the world, not even an empty root.
    if (!level.playable) return {};
    return Builder(world, level, options, parent).Build();
}

}  // namespace levels
