/*
 * Maps a sub-mode number to its level count, unlock counter, scene name and caption. Each lookup
 * is a switch of its own with a fallback for unknown numbers, so a new sub-mode needs a case in
 * each of them, and Valid's range must still cover it.
 */
#include "game/gen2/SubModes.h"

#include <algorithm>
#include <cstdio>

#include "game/gen2/SaveDatanew.h"

namespace sub_modes {

bool Valid(int modeNo) {
    // Relies on the sub-mode constants being consecutive from kCareer to kMultiplayer.
    return modeNo >= kCareer && modeNo <= kMultiplayer;
}

int LevelCount(int modeNo) {
    switch (modeNo) {
        case kCareer:
        case kCareerRandom:
            return kCareerLevels;
        case kRamps:
            return kSkyvaultLevels;
        case kEndless:
            // One level but no counter, so UnlockedLevel gives 1 for the endless run.
            return 1;
        case kMultiplayer:
            return kMultiplayerLevels;
        default:
            return 0;
    }
}

int* UnlockCounter(SaveDatanew& record, int modeNo) {
    switch (modeNo) {
        case kCareer:
        case kCareerRandom:
            return &record.EasyLevel;
        case kRamps:
            return &record.TimeLevel;
        case kMultiplayer:
            return &record.MultiplayerLevel;
        default:
            return nullptr;
    }
}

int UnlockedLevel(const SaveDatanew& record, int modeNo) {
    // The cast only lets both functions share one mapping; the record is read, not changed.
    int* counter = UnlockCounter(const_cast<SaveDatanew&>(record), modeNo);
    if (!counter) return 1;
    // The inner max keeps the upper bound at 1 or more, which std::clamp needs. A career counter
    // of 14 reads as 10.
    return std::clamp(*counter, 1, std::max(1, LevelCount(modeNo)));
}

std::string LevelSceneName(int modeNo, int level) {
    // The longest result, "Multiplayer" with an eleven-character int, still fits.
    char name[32];
    switch (modeNo) {
        case kCareer:
        case kCareerRandom:
            std::snprintf(name, sizeof name, "Carrer %02d", level);
            return name;
        case kRamps:
            std::snprintf(name, sizeof name, "Skyvault %02d", level);
            return name;
        case kMultiplayer:
            std::snprintf(name, sizeof name, "Multiplayer%02d", level);
            return name;
        default:
            return {};
    }
}

std::string_view Caption(int modeNo) {
    switch (modeNo) {
        case kCareer:
            return "CAREER";
        case kRamps:
            return "RAMPS";
        case kCareerRandom:
            return "RANDOM CAR";
        case kEndless:
            return "ENDLESS";
        case kMultiplayer:
            return "MULTIPLAYER";
        default:
            return "";
    }
}

}  // namespace sub_modes
