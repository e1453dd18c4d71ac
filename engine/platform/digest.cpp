/*
 * Hashes a byte string in one go through OpenSSL's EVP calls and spells the digest in hex.
 */
#include "engine/platform/digest.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/platform/log.h"

namespace eng {

std::string Sha256Hex(std::string_view utf8) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The chain runs init, update and final in the order EVP needs and stops at the first failure,
    // a null context included.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), utf8.data(), utf8.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        LogError("SHA-256 hashing failed");
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xa5 becomes "a5".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace eng
