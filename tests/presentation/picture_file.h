#pragma once
// A PNG the renderer wrote, read back as RGBA for the screenshot tests.

#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace presentation {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return p[0] << 16 | p[1] << 8 | p[2];
    }
};

inline Picture Load(const std::filesystem::path& file) {
    Picture pic;
    int n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &pic.width, &pic.height, &n, 4);
    if (px) {
        pic.rgba.assign(px, px + static_cast<size_t>(pic.width) * pic.height * 4);
        stbi_image_free(px);
    }
    return pic;
}

}  // namespace presentation
