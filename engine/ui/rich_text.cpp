/*
 * Turns marked-up text into styled runs, plain text, character counts and cut prefixes, all
 * through one scanner. Walk steps over the text, asks ReadTag whether a '<' starts a tag, and
 * keeps a stack of styles to go back to; shown pieces and accepted tags go to two callbacks.
 * ParseRichText collects the pieces, StripRichText and VisibleCharacterCount build on its runs,
 * and RichTextPrefix uses both callbacks. Because they share Walk they agree on what is markup, so
 * a count from one fits a cut made by another.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace eng {
namespace {

// The order matters: RichTextPrefix uses the value as an index into kClose.
enum class TagKind { Size, Color, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing = false;
    float size = 0;
    Color color;
    size_t length = 0;  // characters of markup, '<' to '>'
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and UTF-8 bytes above 127 are
    // negative where char is signed, hence the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a tag starting at text[pos] == '<'.
std::optional<Tag> ReadTag(std::string_view text, size_t pos) {
    // The first '>' ends the tag. In "a < b <i>" the body read from the first '<' is " b <i",
    // which matches no tag; Walk then moves on one character and later meets "<i>" by itself.
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    Tag tag;
    tag.length = end - pos + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        std::string name = Lower(body.substr(1));
        if (name == "size")
            tag.kind = TagKind::Size;
        else if (name == "color")
            tag.kind = TagKind::Color;
        else if (name == "b")
            tag.kind = TagKind::Bold;
        else if (name == "i")
            tag.kind = TagKind::Italic;
        else
            return std::nullopt;
        return tag;
    }
    std::string lower = Lower(body);
    if (lower == "b") {
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (lower == "i") {
        tag.kind = TagKind::Italic;
        return tag;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string name = Lower(body.substr(0, eq));
    std::string_view value = body.substr(eq + 1);
    // Strips one matching pair of quotes. The size check keeps a lone quote from serving as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "size") {
        float v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // from_chars stops at the first character it cannot use, so the end check rejects "20px".
        // Writing !(v > 0) rather than v <= 0 turns NaN away along with zero and negatives.
        if (ec != std::errc() || p != value.data() + value.size() || !(v > 0)) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = v;
        return tag;
    }
    if (name == "color") {
        if (!ParseMarkupColor(value, &tag.color)) return std::nullopt;
        tag.kind = TagKind::Color;
        return tag;
    }
    return std::nullopt;
}

// The style in force at some point of the text. On Walk's stack an entry holds the style to return
// to, and `opened` names the tag whose closing restores it; in the current style `opened` is not
// read.
struct Style {
    TagKind opened;
    float size;
    Color color;
    bool bold, italic;
};

// Walks the markup, calling onText(piece, style) for shown text and onTag for each tag taken.
template <class OnText, class OnTag>
void Walk(std::string_view text, float baseSize, const Color& baseColor, OnText onText,
          OnTag onTag) {
    // Innermost open tag last. A closing tag is taken only if it matches the top entry: in
    // "<b><i>x</b>" the top is Italic, so "</b>" stays as text.
    std::vector<Style> stack;
    Style cur{TagKind::Bold, baseSize, baseColor, false, false};
    size_t i = 0, pieceStart = 0;
    auto flush = [&](size_t upTo) {
        // Adjacent tags leave an empty piece between them, which is skipped, so onText gets at
        // least one byte.
        if (upTo > pieceStart) onText(text.substr(pieceStart, upTo - pieceStart), cur);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        auto tag = ReadTag(text, i);
        bool taken = false;
        if (tag && !tag->closing) {
            // The text before the tag belongs to the old style, so it must go out before `cur`
            // changes.
            flush(i);
            Style next = cur;
            next.opened = tag->kind;
            if (tag->kind == TagKind::Size) next.size = tag->size;
            if (tag->kind == TagKind::Color) next.color = tag->color;
            if (tag->kind == TagKind::Bold) next.bold = true;
            if (tag->kind == TagKind::Italic) next.italic = true;
            stack.push_back(cur);
            stack.back().opened = tag->kind;
            cur = next;
            taken = true;
        } else if (tag && tag->closing && !stack.empty() && stack.back().opened == tag->kind) {
            flush(i);
            cur = stack.back();
            stack.pop_back();
            taken = true;
        }
        if (taken) {
            onTag(text.substr(i, tag->length), tag->closing, tag->kind);
            i += tag->length;
            pieceStart = i;
        } else {
            // pieceStart stays where it was, so the '<' becomes part of the surrounding piece.
            ++i;  // shown as typed
        }
    }
    flush(text.size());
}

bool IsContinuation(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx. An e-acute is C3 A9: C3 masks to C0 and
    // counts, A9 masks to 80 and does not, giving one character.
    return (c & 0xC0) == 0x80;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

}  // namespace

// Writes *out only on success. Names and hex digits match in either case.
bool ParseMarkupColor(std::string_view value, Color* out) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Six digits fill the first three bytes and leave alpha at 255: "#FF8000" gives 255, 128,
        // 0, 255. Eight digits overwrite alpha too.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
        }
        *out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNamed[] = {
        {"red", Color(1, 0, 0)},
        {"green", Color::FromBytes(0, 128, 0)},
        {"blue", Color(0, 0, 1)},
        {"white", Color(1, 1, 1)},
        {"black", Color(0, 0, 0)},
        {"yellow", Color::FromBytes(255, 255, 0)},
        {"cyan", Color(0, 1, 1)},
        {"aqua", Color(0, 1, 1)},
        {"magenta", Color(1, 0, 1)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},
        {"orange", Color::FromBytes(255, 165, 0)},
        {"purple", Color::FromBytes(128, 0, 128)},
        {"brown", Color::FromBytes(165, 42, 42)},
        {"lime", Color(0, 1, 0)},
        {"navy", Color::FromBytes(0, 0, 128)},
        {"silver", Color::FromBytes(192, 192, 192)},
        {"maroon", Color::FromBytes(128, 0, 0)},
        {"olive", Color::FromBytes(128, 128, 0)},
        {"teal", Color::FromBytes(0, 128, 128)},
    };
    std::string lower = Lower(value);
    for (auto& n : kNamed)
        if (lower == n.name) {
            *out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, const Color& baseColor) {
    std::vector<TextRun> runs;
    Walk(
        text, baseSize, baseColor,
        [&](std::string_view piece, const Style& s) {
            // Keeps neighbouring runs different in style: in "x<b></b>y" the tags enclose nothing,
            // so "y" arrives in the style of "x" and the two join as "xy".
            if (!runs.empty() && runs.back().size == s.size && runs.back().color == s.color &&
                runs.back().bold == s.bold && runs.back().italic == s.italic) {
                runs.back().text += piece;
                return;
            }
            runs.push_back({std::string(piece), s.size, s.color, s.bold, s.italic});
        },
        [](std::string_view, bool, TagKind) {});
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The size and colour are only there to fill the parameters; the joined text does not depend
    // on them.
    for (auto& r : ParseRichText(text, 14, Color::white())) out += r.text;
    return out;
}

size_t VisibleCharacterCount(std::string_view text) {
    return CodePoints(StripRichText(text));
}

// Copies text and tags until `count` characters are out, then walks on only to settle the tags:
// "<b>Hello</b> you" cut at 2 gives "<b>He</b>".
std::string RichTextPrefix(std::string_view text, size_t count) {
    std::string out;
    std::vector<std::pair<TagKind, bool>> open;  // tag, whether it was written
    size_t shown = 0;
    Walk(
        text, 14, Color::white(),
        [&](std::string_view piece, const Style&) {
            for (size_t k = 0; k < piece.size(); ++k) {
                unsigned char c = static_cast<unsigned char>(piece[k]);
                if (!IsContinuation(c)) {
                    // The check runs on lead bytes only, so the continuation bytes of the last
                    // counted character are still copied and it is never split. Later pieces stop
                    // here at their first character.
                    if (shown == count) return;
                    ++shown;
                }
                out += piece[k];
            }
        },
        [&](std::string_view tag, bool closing, TagKind kind) {
            // A tag opening after the cut would wrap nothing: leave it and its closing out.
            if (closing) {
                // Walk reports a closing tag only when it matches the innermost open one, so the
                // back of `open` is its opening tag.
                bool written = !open.empty() && open.back().second;
                if (!open.empty()) open.pop_back();
                if (written) out += tag;
                return;
            }
            bool write = shown < count;
            open.push_back({kind, write});
            if (write) out += tag;
        });
    static constexpr std::string_view kClose[] = {"</size>", "</color>", "</b>", "</i>"};
    // Closes what is still open, innermost first so the tags nest: "<size=20><b>Hi" cut at 1 ends
    // with "H</b></size>".
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->second) out += kClose[static_cast<int>(it->first)];
    return out;
}

}  // namespace eng
