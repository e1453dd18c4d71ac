#pragma once
// Turns a level file's geometry into scene objects under one root: the track pieces as
// coloured meshes with static colliders, the placed props and trucks, and every trigger
// volume as a plain object with a trigger collider, named and tagged so the level's gameplay
// components can be added to them by name or tag.

#include <vector>

#include "content/levels/level_file.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace levels {

// Names and tags of the trigger objects (each object carries both).
inline constexpr const char* kCheckpointTag = "Checkpoint";
inline constexpr const char* kFailZoneTag = "FailZone";
inline constexpr const char* kFinishTag = "Finish";
inline constexpr const char* kConfettiTag = "Confetti";
inline constexpr const char* kNitroPadTag = "NitroPad";
inline constexpr const char* kSlowMotionTag = "SlowMotion";
inline constexpr const char* kStarTag = "Star";
inline constexpr const char* kCoinTag = "Coin";
inline constexpr const char* kNitroPickupTag = "NitroPickup";
inline constexpr const char* kGravityTriggerTag = "GravityTrigger";
inline constexpr const char* kMovingPlatformTag = "MovingPlatform";  // the deck's catching trigger
inline constexpr const char* kTruckTargetTag = "TruckTarget";
inline constexpr const char* kBoardingZoneTag = "BoardingZone";

// Triggers live on the "Ignore Raycast" layer: a car's wheel rays must not stand on them.
constexpr int kTriggerLayer = 2;

struct LevelBuildOptions {
    // Monster-truck mode shows the truck targets, parked trucks and boarding zones and leaves
    // out the ordinary finish, so no other mode can be won at a delivery target.
    bool monsterTruckMode = false;
};

// What the level controller wires into its level record.
struct BuiltLevel {
    eng::GameObject* root = nullptr;
    eng::GameObject* spawnPoint = nullptr;          // marker at the player's spawn pose
    std::vector<eng::GameObject*> finishPoints;     // per objective; null where none is built
    std::vector<eng::GameObject*> items;            // level items, at their spawn points
    std::vector<eng::GameObject*> itemSpawnPoints;  // same index
    std::vector<eng::GameObject*> truckTargets;     // monster-truck mode, index = pointer
    std::vector<eng::GameObject*> parkedTrucks;     // monster-truck mode
    std::vector<eng::GameObject*> boardingZones;    // monster-truck mode, same index
    std::vector<eng::GameObject*> movingPlatforms;  // the animated anchors, in track order
};

// The colour a piece kind is painted in.
eng::Color PieceColor(const PieceDesc& piece);

// Builds `level`'s geometry in `world` under a new root object named after the level.
// An unplayable slot builds nothing and returns an empty result.
BuiltLevel BuildLevelGeometry(eng::World& world, const LevelFile& level,
                              const LevelBuildOptions& options = {},
                              eng::Transform* parent = nullptr);

}  // namespace levels
