#pragma once

// Content hashes for level files and save checksums.

#include <string>
#include <string_view>

namespace eng {

// SHA-256 of the bytes as 64 lowercase hex digits; empty (and logged) if hashing fails.
std::string Sha256Hex(std::string_view utf8);

}  // namespace eng
