#pragma once
// Pictures for Image widgets, by name. Content registers generated pictures; a name not
// registered is looked up once as <data>/pictures/<name>.png. An unknown name draws as a
// solid colour and logs a warning once.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct SpriteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
    uint64_t version = 0;       // bumped on every replacement, so textures refresh
};

class SpriteLibrary {
public:
    static SpriteLibrary& Shared();

    void Register(const std::string& name, SpriteImage image);
    // A picture drawn by `paint` the first time it is looked up: a run that never draws
    // (headless) never pays for it.
    void RegisterPainter(const std::string& name, std::function<SpriteImage()> paint);
    // The picture, or nullptr when the name is unknown and no file has it.
    const SpriteImage* Find(const std::string& name);
    void SetPictureDir(std::string dir) { pictureDir_ = std::move(dir); }

private:
    std::map<std::string, SpriteImage, std::less<>> images_;
    std::map<std::string, std::function<SpriteImage()>, std::less<>> painters_;
    std::map<std::string, bool, std::less<>> missing_;
    std::string pictureDir_;
    uint64_t nextVersion_ = 1;
};

}  // namespace eng
