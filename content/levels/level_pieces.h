#pragma once
// What a stunt level is made of, as level files describe it: one description struct per piece
// with one defaults function each. A level file starts every piece from its defaults and
// overrides only the members it names, so a designer writes just what differs.
//
// Frame: metres, +Y up, +Z forward, +X right; yaw in degrees about +Y (yaw 90 turns +Z into
// +X). A track piece's `position` is the centre of its road surface at its entry edge, and
// its `yaw` is the direction the car drives in when it enters.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace levels {

// ---- track pieces (they chain: each piece's exit is the next piece's entry) ----

struct StraightDesc {
    eng::Vector3 position;
    float yaw = 0;        // degrees
    float length = 40;    // metres along the piece
    float width = 8;      // metres
    float thickness = 1;  // metres of deck below the surface
};

// A flat arc. Positive angles turn right (clockwise seen from above), negative ones left.
struct CurveDesc {
    eng::Vector3 position;
    float yaw = 0;
    float radius = 30;  // metres, to the road's centre line
    float angle = 90;   // degrees turned
    float width = 8;
    float thickness = 1;
};

// A long incline that changes the road's height; the car stays on the ground.
struct RampDesc {
    eng::Vector3 position;
    float yaw = 0;
    float length = 30;  // metres, horizontal
    float rise = 6;     // metres gained at the exit (negative: downhill)
    float width = 8;
    float thickness = 1;
};

// A short, steep wedge that throws the car into the air.
struct KickerDesc {
    eng::Vector3 position;
    float yaw = 0;
    float length = 8;  // metres, horizontal
    float angle = 22;  // degrees of the take-off face
    float width = 8;
};

// The open air between a take-off and a landing. Nothing is built; the jump is the car's.
struct GapDesc {
    eng::Vector3 position;
    float yaw = 0;
    float length = 20;  // metres, horizontal, lip to landing edge
    float drop = 0;     // metres the landing lies below the lip (negative: above)
};

// A vertical loop that shifts sideways while it turns, so the exit runs beside the entry.
// The car needs at least sqrt(5 g radius) at the bottom to stay on it through the top.
struct LoopDesc {
    eng::Vector3 position;
    float yaw = 0;
    float radius = 8;   // metres, to the driving surface
    float offset = 10;  // metres the exit lies to the right of the entry (negative: left)
    float width = 7;
};

// A curved transition (a circular arc) that bends the road up towards the vertical.
struct QuarterPipeDesc {
    eng::Vector3 position;
    float yaw = 0;
    float radius = 12;  // metres
    float angle = 40;   // degrees of arc: the launch angle at the lip
    float width = 8;
};

// A thin deck, usually high above a fail zone.
struct NarrowBridgeDesc {
    eng::Vector3 position;
    float yaw = 0;
    float length = 40;
    float width = 3.5f;
    float thickness = 0.6f;
};

// One key of a moving platform's path: where the platform is `time` seconds after it starts
// moving, as an offset from its start pose in the piece's own frame.
struct PathKeyDesc {
    float time = 0;       // seconds
    eng::Vector3 offset;  // metres
};

// A deck that starts moving along its path once the car is on it (it carries the car) and
// is left at its far edge where the path ends.
struct MovingPlatformDesc {
    eng::Vector3 position;
    float yaw = 0;
    float length = 14;
    float width = 8;
    float thickness = 0.8f;
    bool pingPong = true;  // after the last key the platform travels back, and so on
    std::vector<PathKeyDesc> path;
};

using PieceDesc = std::variant<StraightDesc, CurveDesc, RampDesc, KickerDesc, GapDesc, LoopDesc,
                               QuarterPipeDesc, NarrowBridgeDesc, MovingPlatformDesc>;

StraightDesc DefaultStraight();
CurveDesc DefaultCurve();
RampDesc DefaultRamp();
KickerDesc DefaultKicker();
GapDesc DefaultGap();
LoopDesc DefaultLoop();
QuarterPipeDesc DefaultQuarterPipe();
NarrowBridgeDesc DefaultNarrowBridge();
PathKeyDesc DefaultPathKey();
MovingPlatformDesc DefaultMovingPlatform();  // path: still at the start, then 30 m on in 6 s

// The level file's name of a piece kind ("straight", "quarterPipe", ...).
const char* PieceKindName(const PieceDesc& piece);

// ---- volumes and placed things ----

// An axis box turned by `yaw`: trigger volumes and the space a placed thing takes.
struct VolumeDesc {
    eng::Vector3 position;  // centre
    float yaw = 0;
    eng::Vector3 size{8, 4, 2};  // metres: across, high, along
};

struct PoseDesc {
    eng::Vector3 position;
    float yaw = 0;
};

struct CheckpointDesc {
    VolumeDesc volume;
    bool hasRespawn = false;  // false: respawn at the volume's centre, facing its yaw
    PoseDesc playerSpawnPosition;
};

struct FailZoneDesc {
    VolumeDesc volume;
};

enum class PickupType { Star = 0, Nitro = 1, Coin = 2 };

// A pickup, or a row of `count` equal pickups `step` apart.
struct PickupDesc {
    PickupType pickupType = PickupType::Coin;
    eng::Vector3 position;
    float pickupValue = 5;  // coins for a coin, nitro units for a nitro can
    bool destroyAfterUse = true;
    bool respawnAfterTime = true;
    float respawnDuration = 5;  // seconds of game time
    int count = 1;
    eng::Vector3 step{0, 0, 3};  // metres between the pickups of a row
};

struct NitroPadDesc {
    VolumeDesc volume;             // default: a flat pad 6 m wide, 4 m long
    float forceAmount = 70;        // thrust, m/s^2
    float durationOfNitro = 1.5f;  // seconds
};

struct CameraMarkerDesc {
    eng::Vector3 position;  // metres, relative to the car camera's pivot
    eng::Vector3 euler;     // degrees
};

struct SlowMotionZoneDesc {
    VolumeDesc volume;
    float slowDownTimeScale = 0.2f;
    float resetTime = 2;  // seconds of game time
    std::vector<CameraMarkerDesc> cameraPositionsToReach;
};

enum class PropShape { Box, Cylinder, Sphere };

// A loose or fixed object standing in the level.
struct PropDesc {
    PropShape shape = PropShape::Box;
    eng::Vector3 position;  // centre
    float yaw = 0;
    eng::Vector3 size{1, 1, 1};  // metres (a sphere's diameter is size.x)
    float mass = 0;              // kg; 0: fixed in place
    bool ball = false;           // waits in place until the player touches it
};

// A trigger that lets its props fall when the player drives through.
struct GravityPropDesc {
    VolumeDesc volume;
    std::vector<PropDesc> props;  // held in the air until triggered
};

struct ParkedTruckDesc {
    PoseDesc pose;  // the truck stands on the surface under `position`
};

struct ConfettiFinishDesc {
    VolumeDesc volume;
};

// A level item: an object of the level content moved to its spawn point at level start.
struct ItemDesc {
    std::string name = "Item";
    PropDesc prop;
};

// Monster-truck mode only: the three delivery targets (`pointer` 0..2), the truck finish
// (`pointer` 3), where the parked trucks stand and their boarding zones.
struct TruckTargetDesc {
    int pointer = 0;
    VolumeDesc volume;
};

struct MonsterTruckDesc {
    std::vector<TruckTargetDesc> targets;
    std::vector<ParkedTruckDesc> parkedTrucks;
    std::vector<VolumeDesc> boardingZones;
};

VolumeDesc DefaultVolume();
PoseDesc DefaultPose();
CheckpointDesc DefaultCheckpoint();
FailZoneDesc DefaultFailZone();             // a wide, shallow kill layer
PickupDesc DefaultPickup(PickupType type);  // value: star 1, nitro 25, coin 5
NitroPadDesc DefaultNitroPad();
CameraMarkerDesc DefaultCameraMarker();
SlowMotionZoneDesc DefaultSlowMotionZone();  // one camera marker beside and behind the car
PropDesc DefaultProp();
GravityPropDesc DefaultGravityProp();
ParkedTruckDesc DefaultParkedTruck();
ConfettiFinishDesc DefaultConfettiFinish();
ItemDesc DefaultItem();
TruckTargetDesc DefaultTruckTarget();
MonsterTruckDesc DefaultMonsterTruck();

// Size of a parked truck, metres across, high, along.
constexpr eng::Vector3 kParkedTruckSize{2.8f, 3.2f, 8.0f};

}  // namespace levels
