/*
 * Lays text out as positioned glyph quads. LayoutText turns the text into styled characters,
 * breaks them into lines, measures the block, then places each line from the top down according to
 * the alignment. Layout uses the widget's own wrapping, while the preferred sizes run the same
 * code with wrapping off, so measuring and drawing share their arithmetic.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace eng {
namespace {

struct Styled {
    uint32_t cp;
    float size;
    Color color;
    bool bold;
};

struct Line {
    size_t begin, end;  // into the styled characters
    float width = 0, maxSize = 0;
};

float Advance(const Font& font, const Styled& c) {
    return font.Glyph(c.cp, c.bold).advance * (c.size / Font::kBakeSize);
}

struct Params {
    const std::string& text;
    int fontSize;
    FontStyle fontStyle;
    TextAnchor alignment;
    bool richText, wrap;
    float lineSpacing;
    Color color;
};

TextLayout LayoutText(const Params& p, const UiRect& rect) {
    // The names bind by position, so their order must follow the fields of Params.
    const auto& [text, rawSize, fontStyle, alignment, richText, wrap, lineSpacing, color] = p;
    const int fontSize = std::max(rawSize, 1);
    const Font& font = Font::Default();
    std::vector<TextRun> runs;
    if (richText) {
        runs = ParseRichText(text, static_cast<float>(fontSize), color);
    } else {
        runs.push_back({text, static_cast<float>(fontSize), color, false, false});
    }
    std::vector<Styled> chars;
    for (auto& r : runs)
        for (size_t i = 0; i < r.text.size();)
            chars.push_back({NextCodePoint(r.text, i), r.size, r.color,
                             r.bold || fontStyle == FontStyle::Bold});

    // Break into lines: explicit breaks, then at spaces when a word would cross the width.
    std::vector<Line> lines;
    Line cur{0, 0};
    // SIZE_MAX means this line has no space to break at; a single word wider than the rectangle
    // then runs past it.
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Styled& c = chars[i];
        if (c.cp == '\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = Line{i + 1, i + 1};
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = Advance(font, c);
        // With width 50 and 10 per character, "aaa bbb" breaks at the second b (50 + 10 > 50): the
        // first line ends at the space with width 30, and the new one starts at the first b with
        // width 10. The space belongs to neither line.
        if (wrap && rect.width > 0 && cur.width + adv > rect.width && c.cp != ' ' &&
            lastSpace != SIZE_MAX) {
            Line done = cur;
            done.end = lastSpace;
            done.width = widthAtSpace;
            lines.push_back(done);
            cur = Line{lastSpace + 1, lastSpace + 1};
            for (size_t k = cur.begin; k < i; ++k) cur.width += Advance(font, chars[k]);
            lastSpace = SIZE_MAX;
        }
        if (c.cp == ' ') {
            lastSpace = i;
            widthAtSpace = cur.width;
        }
        cur.width += adv;
    }
    cur.end = chars.size();
    lines.push_back(cur);

    TextLayout out;
    const float lineFactor = (font.ascent() + font.descent()) / Font::kBakeSize * 1.1f;
    for (auto& l : lines) {
        // The label's own size is the minimum, so an empty line still has height.
        l.maxSize = static_cast<float>(fontSize);
        for (size_t k = l.begin; k < l.end; ++k) l.maxSize = std::max(l.maxSize, chars[k].size);
        out.height += l.maxSize * lineFactor * lineSpacing;
        out.width = std::max(out.width, l.width);
    }
    out.lines = static_cast<int>(lines.size());

    // The enum runs row by row in threes: MiddleRight is 5, so col 2 and row 1.
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = rect.y + rect.height;
    // Centres the block: a height of 40 in a rectangle from 0 to 100 gives top 70, so the lines
    // fill 70 down to 30.
    if (row == 1) top = rect.y + (rect.height + out.height) * 0.5f;
    if (row == 2) top = rect.y + out.height;
    float penY = top;
    for (auto& l : lines) {
        float lineH = l.maxSize * lineFactor * lineSpacing;
        // Starts from the line's bottom edge, goes up by the descent of its largest size, then by
        // half of the extra spacing, which splits that extra evenly above and below. Mixed sizes
        // share this baseline.
        float baseline = penY - lineH + l.maxSize * (font.descent() / Font::kBakeSize) +
                         (lineH - l.maxSize * lineFactor) * 0.5f;
        float x = rect.x;
        if (col == 1) x = rect.x + (rect.width - l.width) * 0.5f;
        if (col == 2) x = rect.x + rect.width - l.width;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Styled& c = chars[k];
            GlyphQuad g = font.Glyph(c.cp, c.bold);
            float s = c.size / Font::kBakeSize;
            // Glyph offsets count downward and the canvas upward, so y1 gives the bottom edge and
            // the v pair swaps with it.
            if (c.cp != ' ')
                out.glyphs.push_back({x + g.x0 * s, baseline - g.y1 * s, x + g.x1 * s,
                                      baseline - g.y0 * s, g.u0, g.v1, g.u1, g.v0, c.color, c.cp});
            x += g.advance * s;
        }
        penY -= lineH;
    }
    return out;
}

}  // namespace

TextLayout Text::Layout(const UiRect& rect) const {
    return LayoutText({text, fontSize, fontStyle, alignment, richText, wrap, lineSpacing, color},
                      rect);
}

float Text::preferredWidth() const {
    // The empty rectangle only shifts glyph positions; with wrapping off the measured width does
    // not depend on it.
    return LayoutText({text, fontSize, fontStyle, alignment, richText, false, lineSpacing, color},
                      UiRect{})
        .width;
}

float Text::preferredHeight() const {
    return LayoutText({text, fontSize, fontStyle, alignment, richText, false, lineSpacing, color},
                      UiRect{})
        .height;
}

}  // namespace eng
