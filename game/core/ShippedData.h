#pragma once
// Where the game's shipped data (levels, lists, pictures) is read from: the folder named by
// the SKYVAULTER_DATA environment variable when set, else the data folder of the source
// tree the game was built from.

#include <filesystem>

std::filesystem::path ShippedDataDir();
