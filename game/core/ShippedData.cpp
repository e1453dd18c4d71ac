/*
 * Resolves a relative override against the current working directory, keeping it as given if that
 * fails; an empty override counts as unset.
 */
#include "game/core/ShippedData.h"

#include <cstdlib>

std::filesystem::path ShippedDataDir() {
    if (const char* dir = std::getenv("SKYVAULTER_DATA"); dir && *dir) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(dir, ec);
        return ec ? std::filesystem::path(dir) : absolute;
    }
    return SKV_DATA_DIR;
}
