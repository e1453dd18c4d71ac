/*
 * Maps reward types to names, giving an empty string for unlisted values.
 */
#include "game/stunt/LevelRecords.h"

const char* RewardTypeName(RewardTypes t) {
    switch (t) {
        case RewardTypes::Coins:
            return "Coins";
        case RewardTypes::Other:
            return "Other";
    }
    return "";
}
