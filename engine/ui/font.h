#pragma once
// The widget font: DejaVu Sans (regular and bold) baked once into one coverage atlas. It
// measures text without any GL context, so layout and tests work headless; the renderer
// uploads the atlas as a texture. Without the font files text still measures (fixed
// advances) and a warning is logged once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct GlyphQuad {
    float x0, y0, x1, y1;  // relative to the pen on the baseline, y down, at the font's size
    float u0, v0, u1, v1;  // atlas coordinates 0..1
    float advance;
};

class Font {
public:
    static constexpr float kBakeSize = 48;  // pixels; other sizes scale these glyphs
    static constexpr int kAtlasWidth = 1024, kAtlasHeight = 1024;

    // The shared widget font (loaded on first use).
    static const Font& Default();

    bool loaded() const { return loaded_; }
    // Glyph of a code point at kBakeSize; code points outside Latin-1 come out as '?'.
    GlyphQuad Glyph(uint32_t codePoint, bool bold) const;
    float ascent() const { return ascent_; }    // above the baseline at kBakeSize
    float descent() const { return descent_; }  // below the baseline (positive) at kBakeSize
    // One-channel coverage, kAtlasWidth x kAtlasHeight. A solid white texel sits at
    // whiteTexel() so untextured quads share the atlas.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    float whiteU() const { return (kAtlasWidth - 1.5f) / kAtlasWidth; }
    float whiteV() const { return (kAtlasHeight - 1.5f) / kAtlasHeight; }

    Font();  // loads the default files; use Default()

private:
    struct Baked {
        int x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    static constexpr int kFirst = 32, kCount = 224;  // Latin-1 printable
    std::vector<uint8_t> atlas_;
    std::vector<Baked> regular_, bold_;
    float ascent_ = kBakeSize * 0.76f, descent_ = kBakeSize * 0.24f;
    bool loaded_ = false;
};

// Decodes one UTF-8 code point at s[i] and advances i; malformed bytes give U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i);

}  // namespace eng
