#include "game/core/ShippedData.h"

#include <cstdlib>

std::filesystem::path ShippedDataDir() {
    if (const char* dir = std::getenv("SKYVAULTER_DATA"); dir && *dir) return dir;
    return SKV_DATA_DIR;
}
