/*
 * Stores pictures by name and produces them on demand. Find tries finished pictures, then known
 * misses, then painters, then a PNG on disk, and whatever it paints or loads goes through
 * Register, so the next lookup ends at the first step.
 */
#include "engine/ui/sprite_library.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/platform/log.h"

namespace eng {

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary lib;
    return lib;
}

void SpriteLibrary::Register(const std::string& name, SpriteImage image) {
    // One counter serves all names, and it replaces any version the caller set.
    image.version = nextVersion_++;
    images_[name] = std::move(image);
    painters_.erase(name);
    missing_.erase(name);
}

void SpriteLibrary::RegisterPainter(const std::string& name, std::function<SpriteImage()> paint) {
    images_.erase(name);
    missing_.erase(name);
    painters_[name] = std::move(paint);
}

// Map nodes do not move, so the returned pointer lasts until RegisterPainter drops the name;
// Register overwrites the picture in place.
const SpriteImage* SpriteLibrary::Find(const std::string& name) {
    if (auto it = images_.find(name); it != images_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    if (auto it = painters_.find(name); it != painters_.end()) {
        // Taken out of the map before it runs, so a painter is used once.
        auto paint = std::move(it->second);
        painters_.erase(it);
        Register(name, paint());
        return &images_.find(name)->second;
    }
    std::string dir = pictureDir_.empty() ? std::string(SKV_DATA_DIR) + "/pictures" : pictureDir_;
    std::filesystem::path file = std::filesystem::path(dir) / (name + ".png");
    int w = 0, h = 0, n = 0;
    unsigned char* px = nullptr;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!px) {
        missing_[name] = true;
        LogWarning("Picture \"" + name + "\" not found: drawn as a solid colour");
        return nullptr;
    }
    SpriteImage img;
    img.width = w;
    img.height = h;
    // The last argument of stbi_load asks for four channels whatever the file holds, hence 4 and
    // not n.
    img.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    Register(name, std::move(img));
    return &images_.find(name)->second;
}

}  // namespace eng
