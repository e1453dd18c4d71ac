#pragma once
// The widget markup: <size=N>, <color=name|#RRGGBB|#RRGGBBAA>, <b> and <i>, nested, each
// closed by its own </tag>. A tag that is malformed or closes nothing is shown as typed, so
// a stray "<" in a message never hides text. A tag left open runs to the end of the text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace eng {

struct TextRun {
    std::string text;  // UTF-8, markup removed
    float size = 14;   // canvas units
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one style. Adjacent runs always differ in style.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, const Color& baseColor);
// The text as shown (markup removed).
std::string StripRichText(std::string_view text);
// A colour by markup name ("red", "white", ...) or "#RRGGBB" / "#RRGGBBAA".
bool ParseMarkupColor(std::string_view value, Color* out);
// Counts shown characters (UTF-8 code points, markup excluded): what a typing effect types.
size_t VisibleCharacterCount(std::string_view text);
// The markup text cut after `count` shown characters, its tags kept and the open ones
// closed, so a typing effect shows sizes and colours as it goes.
std::string RichTextPrefix(std::string_view text, size_t count);

}  // namespace eng
