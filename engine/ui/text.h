#pragma once
// A text label: UTF-8 text with optional markup (see rich_text.h), laid out inside its
// rectangle with word wrapping and alignment. Measuring needs no GL context.

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

// One glyph placed in canvas units (y up) inside the text's rectangle.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
    uint32_t codePoint;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces are left out
    float width = 0;                  // widest line, canvas units
    float height = 0;                 // all lines
    int lines = 0;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;          // false: lines run past the rectangle
    float lineSpacing = 1.0f;  // multiple of the natural line height

    // Lays the text out in a rectangle of canvas units.
    TextLayout Layout(const UiRect& rect) const;
    // Width and height the text needs on one line per explicit line break.
    float preferredWidth() const;
    float preferredHeight() const;
};

}  // namespace eng
