#pragma once
// One level file: the level's record (what the level controller reads: spawn pose, items,
// objectives, clock, coins, reward bands) and its geometry (track pieces and everything placed
// on them). Files live in data/levels/career/NN.json and data/levels/gt/NN.json.
//
// The shape of a file (every member optional; what is left out keeps its default):
//
//   {
//     "name": "First Flight",
//     "record": {
//       "playerSpawnPoint": {"position": [0, 1, 6], "yaw": 0},
//       "Items": [{"name": "Cone", "shape": "cylinder", "position": [6, 0.4, 26]}],
//       "Objectives": [{"Instruction": "Reach the finish",
//                       "FinishPoint": {"position": [0, 2.5, 248], "size": [10, 5, 3]}}],
//       "isTimeBased": false, "Minutes": 0, "Seconds": 30,
//       "GiveReward": true, "coinsReward": 100, "coinsBonus": 25,
//       "RewardLevels": [{"MinTime": 50, "MaxTime": 100,
//                         "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 100}]}]
//     },
//     "pieces": [{"kind": "straight", "position": [0, 0, 0], "length": 60},
//                {"kind": "kicker", "position": [0, 0, 60], "angle": 16}, ...],
//     "checkpoints": [{"position": [..], "playerSpawnPosition": {"position": [..]}}],
//     "failZones": [{"position": [..], "size": [..]}],
//     "pickups": [{"pickupType": "Coin", "position": [..], "count": 5, "step": [0, 0, 4]}],
//     "nitroPads": [...], "slowMotionZones": [...], "gravityProps": [{..., "props": [...]}],
//     "props": [...], "parkedTrucks": [{"position": [..], "yaw": 0}],
//     "confetti": {"position": [..]},
//     "monsterTruck": {"targets": [{"pointer": 0, "position": [..]}, ...],
//                      "parkedTrucks": [...], "boardingZones": [...]}
//   }
//
// A malformed file never stops the game: loading it gives a slot marked unplayable with the
// reason ("levels/career/07.json: pieces[3].length: expected a number"), so the level buttons
// keep their numbers and the broken level simply stays locked.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/levels/level_pieces.h"

namespace levels {

enum class RewardTypes { Coins = 0, Other = 1 };

struct RewardInfoDesc {
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
};

// A band of the time limit left, in percent, and what finishing inside it pays.
struct RewardDataDesc {
    int MinTime = 0;
    int MaxTime = 100;
    std::vector<RewardInfoDesc> RewardInfo;
};

struct ObjectiveDesc {
    std::optional<VolumeDesc> FinishPoint;  // the goal's trigger volume; may be absent
    std::string Instruction;
};

struct LevelRecordDesc {
    PoseDesc playerSpawnPoint;
    std::vector<ItemDesc> Items;
    std::vector<ObjectiveDesc> Objectives;
    bool isTimeBased = false;
    int Minutes = 1;  // time-trial limit
    int Seconds = 0;
    bool GiveReward = true;
    int coinsReward = 100;  // coins paid for a win
    int coinsBonus = 0;
    std::vector<RewardDataDesc> RewardLevels;
};

struct LevelGeometryDesc {
    std::vector<PieceDesc> pieces;  // in driving order
    std::vector<CheckpointDesc> checkpoints;
    std::vector<FailZoneDesc> failZones;
    std::vector<PickupDesc> pickups;
    std::vector<NitroPadDesc> nitroPads;
    std::vector<SlowMotionZoneDesc> slowMotionZones;
    std::vector<GravityPropDesc> gravityProps;
    std::vector<PropDesc> props;
    std::vector<ParkedTruckDesc> parkedTrucks;
    std::optional<ConfettiFinishDesc> confetti;
    std::optional<MonsterTruckDesc> monsterTruck;
};

struct LevelFile {
    std::string path;  // as given to the loader; names the file in messages
    std::string name;  // shown on the level's button
    bool playable = false;
    std::string error;                  // why the slot is unplayable: "<path>: <member>: <what>"
    std::vector<std::string> warnings;  // members the loader did not know: "<path>: <member>: ..."
    LevelRecordDesc record;
    LevelGeometryDesc geometry;
};

// Bounds on what one file may ask for, far above the largest shipped level (31 pieces, 26
// pickups, 3 props, 150 m pieces, 30 m wide, coordinates within 1 km, a track of about 2 km),
// so a mistyped or hostile file cannot make the game allocate gigabytes or check for minutes.
// Past one, the file is reported with the member like any other error.
constexpr int kMaxListEntries = 500;      // entries of any one array (pieces, pickups, ...)
constexpr int kMaxProps = 500;            // props, items and gravity props' props together
constexpr float kMaxMetres = 10000;       // any number: a length, size, coordinate, mass, time
constexpr float kMaxWidth = 100;          // a piece's width, metres
constexpr float kMaxTrackLength = 20000;  // all pieces together, metres along the track

RewardInfoDesc DefaultRewardInfo();
RewardDataDesc DefaultRewardData();
ObjectiveDesc DefaultObjective();
LevelRecordDesc DefaultLevelRecord();  // spawn 1 m above the origin, facing +Z
LevelFile DefaultLevelFile();

// Reads one level file. Never throws: a file that cannot be read or parsed, or whose member has
// the wrong type or an impossible value, gives an unplayable slot with `error` set, which is
// also logged as an error. Unknown members are logged as warnings and kept in `warnings`.
LevelFile LoadLevelFile(const std::filesystem::path& path);

// Parses level text as if read from `path` (the loader's core; tests feed it text).
LevelFile ParseLevelText(const std::string& text, const std::string& path);

constexpr int kCareerLevelCount = 25;
constexpr int kGtLevelCount = 10;

// The file of a level: <dataDir>/levels/career/NN.json or <dataDir>/levels/gt/NN.json (1-based).
std::filesystem::path CareerLevelPath(const std::filesystem::path& dataDir, int level);
std::filesystem::path GtLevelPath(const std::filesystem::path& dataDir, int level);

struct LevelSet {
    std::vector<LevelFile> career;  // 25 slots, level n at index n - 1
    std::vector<LevelFile> gt;      // 10 slots
};

// Every slot in order; a missing or broken file keeps its slot, unplayable.
LevelSet LoadLevelSet(const std::filesystem::path& dataDir);

}  // namespace levels
