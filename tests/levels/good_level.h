#pragma once
// A small level that passes every check: spawn on a straight, a kicker, a 20 m gap, a landing
// with the finish on it and 88 m of road past the finish.

namespace level_fixtures {

inline constexpr const char* kGoodLevel = R"({
  "name": "Test",
  "record": {
    "playerSpawnPoint": {"position": [0, 1, 5]},
    "Objectives": [{"Instruction": "Go", "FinishPoint": {"position": [0, 4, 120]}}],
    "RewardLevels": [{"MinTime": 0, "MaxTime": 100, "RewardInfo": [{"RewardAmount": 10}]}]
  },
  "pieces": [
    {"kind": "straight", "length": 60},
    {"kind": "kicker", "position": [0, 0, 60], "length": 8, "angle": 20},
    {"kind": "gap", "position": [0, 2.912, 68], "length": 20},
    {"kind": "straight", "position": [0, 2.912, 88], "length": 120}
  ]
})";

}  // namespace level_fixtures
