/*
 * Finds the font files, bakes their glyphs into one shared atlas and answers glyph lookups from
 * the resulting tables. The constructor does all the loading: regular glyphs go into the upper
 * half of the atlas, bold ones into the lower, and a small white block into the last corner. After
 * that Glyph only reads, turning a table entry into a quad relative to the pen plus its atlas
 * coordinates.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/platform/log.h"

namespace eng {
namespace {

// A file that cannot be opened gives an empty vector, which the constructor takes as a missing
// font; the empty path from a failed search ends up the same way.
std::vector<unsigned char> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The font package installs under a system data folder; search them the XDG way.
std::filesystem::path FindFontFile(const char* fileName) {
    // Order is priority: the environment's own folder comes first, and the first root that has the
    // file wins.
    std::vector<std::string> roots;
    if (const char* env = std::getenv("SKV_FONT_DIR")) roots.push_back(env);
    std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::stringstream ss(dirs);
    for (std::string d; std::getline(ss, d, ':');)
        if (!d.empty()) roots.push_back(d + "/fonts/truetype/dejavu");
    for (auto& r : roots) {
        std::filesystem::path p = std::filesystem::path(r) / fileName;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

}  // namespace

// Needs i < s.size(). For the bytes C3 A9, extra is 1 and the mask 0x1F, so 3 shifted by 6 plus
// 0x29 gives 0xE9. A wrong continuation byte is not consumed, so decoding picks up again at that
// byte.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

const Font& Font::Default() {
    static const Font font;
    return font;
}

Font::Font() : atlas_(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0) {
    auto regularFile = ReadAll(FindFontFile("DejaVuSans.ttf"));
    auto boldFile = ReadAll(FindFontFile("DejaVuSans-Bold.ttf"));
    if (boldFile.empty()) boldFile = regularFile;
    const int half = kAtlasHeight / 2;
    std::vector<stbtt_bakedchar> baked(kCount);
    auto bake = [&](std::vector<unsigned char>& file, int rowOffset, std::vector<Baked>& out) {
        // Filled before baking, so a table whose file is missing still has advances of 26.4 pixels
        // and empty boxes.
        out.assign(kCount, Baked{0, 0, 0, 0, 0, 0, kBakeSize * 0.55f});
        if (file.empty()) return false;
        // Four rows short of the half: bold glyphs end by row 1019, clear of the white block in
        // rows 1021 to 1023.
        int r = stbtt_BakeFontBitmap(file.data(), 0, kBakeSize,
                                     atlas_.data() + static_cast<size_t>(rowOffset) * kAtlasWidth,
                                     kAtlasWidth, half - 4, kFirst, kCount, baked.data());
        if (r == 0) return false;
        for (int k = 0; k < kCount; ++k)
            out[k] = {
                baked[k].x0,   baked[k].y0 + rowOffset, baked[k].x1,      baked[k].y1 + rowOffset,
                baked[k].xoff, baked[k].yoff,           baked[k].xadvance};
        return true;
    };
    loaded_ = bake(regularFile, 0, regular_) && bake(boldFile, half, bold_);
    if (loaded_) {
        stbtt_fontinfo info;
        if (stbtt_InitFont(&info, regularFile.data(), 0)) {
            int a, d, g;
            stbtt_GetFontVMetrics(&info, &a, &d, &g);
            float s = stbtt_ScaleForPixelHeight(&info, kBakeSize);
            ascent_ = a * s;
            // stb_truetype reports the descent as negative below the baseline; the sign is turned
            // to match descent().
            descent_ = -d * s;
        }
    } else {
        LogWarning("UI font (DejaVu Sans) not found or not usable: text is measured but not drawn");
    }
    // Three texels square, so that whiteU and whiteV hit the centre of its middle texel, 1022, and
    // linear filtering blends in nothing but white.
    for (int y = kAtlasHeight - 3; y < kAtlasHeight; ++y)
        for (int x = kAtlasWidth - 3; x < kAtlasWidth; ++x)
            atlas_[static_cast<size_t>(y) * kAtlasWidth + x] = 255;
}

GlyphQuad Font::Glyph(uint32_t codePoint, bool bold) const {
    // Also replaces the control codes 127 to 159, which lie inside the baked range; the index
    // below thus stays within 0 to 223.
    if (codePoint < kFirst || codePoint >= static_cast<uint32_t>(kFirst + kCount) ||
        (codePoint >= 127 && codePoint < 160))
        codePoint = '?';
    const Baked& b = (bold ? bold_ : regular_)[codePoint - kFirst];
    return {b.xoff,
            b.yoff,
            b.xoff + (b.x1 - b.x0),
            b.yoff + (b.y1 - b.y0),
            b.x0 / float(kAtlasWidth),
            b.y0 / float(kAtlasHeight),
            b.x1 / float(kAtlasWidth),
            b.y1 / float(kAtlasHeight),
            b.xadvance};
}

}  // namespace eng
