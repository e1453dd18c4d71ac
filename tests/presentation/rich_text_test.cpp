/*
 * Checks the markup used in UI text through two tables and one plain test: splitting into styled
 * runs, cutting after a number of visible characters, and counting or stripping. The rule behind
 * many rows is that markup which cannot be understood stays in the text as ordinary characters.
 * The functions are called directly on strings, so no world or frame is needed.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

namespace {

using eng::Color;
using eng::TextRun;

// The colour a run falls back to when no colour tag is open.
const Color kBase = Color::white();
const Color kRed{1, 0, 0, 1};

// Builds an expected run. Bold defaults to false, so rows mention it only where a tag turns it on.
TextRun R(const char* text, float size, Color color, bool bold = false) {
    TextRun r;
    r.text = text;
    r.size = size;
    r.color = color;
    r.bold = bold;
    return r;
}

struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

// Parses with base size 30, so a 30 in an expected run means that no size tag applies there.
TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    const auto& c = GetParam();
    EXPECT_EQ(eng::ParseRichText(c.markup, 30, kBase), c.runs) << c.markup;
}

// Closing a tag brings back the style around it: in the nested row x is 10 and bold, then y is 30
// and still bold. A closing tag that does not match the open one is kept as text and closes
// nothing, so in "<b>x</size>y</b>" the bold runs on through y.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "120", {R("120", 30, kBase)}},
        ParseCase{
            "speedometer", "87 <size=48>kmph</size>", {R("87 ", 30, kBase), R("kmph", 48, kBase)}},
        ParseCase{"namedColour",
                  "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK",
                  {R("WATCH ", 30, kBase), R("3", 30, kRed), R(" VIDEOS\nTO UNLOCK", 30, kBase)}},
        ParseCase{"hexColourWithAlpha",
                  "<color=#00FF0080>go</color>",
                  {R("go", 30, Color::FromBytes(0, 255, 0, 128))}},
        ParseCase{"quotedValue", "<color=\"#FF0000\">x</color>", {R("x", 30, kRed)}},
        ParseCase{
            "bold", "a<b>b</b>c", {R("a", 30, kBase), R("b", 30, kBase, true), R("c", 30, kBase)}},
        ParseCase{"nested",
                  "<b><size=10>x</size>y</b>",
                  {R("x", 10, kBase, true), R("y", 30, kBase, true)}},
        ParseCase{"unclosedRunsToEnd", "<size=20>big", {R("big", 20, kBase)}},
        ParseCase{"strayLessThan", "a < b", {R("a < b", 30, kBase)}},
        ParseCase{"unknownTagShown", "<u>x</u>", {R("<u>x</u>", 30, kBase)}},
        ParseCase{"badSizeShown", "<size=abc>x", {R("<size=abc>x", 30, kBase)}},
        ParseCase{"zeroSizeShown", "<size=0>x", {R("<size=0>x", 30, kBase)}},
        ParseCase{"badColourShown", "<color=#12>x", {R("<color=#12>x", 30, kBase)}},
        ParseCase{"closingNothingShown", "x</b>", {R("x</b>", 30, kBase)}},
        ParseCase{"mismatchedCloseShown", "<b>x</size>y</b>", {R("x</size>y", 30, kBase, true)}},
        ParseCase{"upperCaseTags", "<B>x</B>", {R("x", 30, kBase, true)}},
        ParseCase{"emptyTagsNoRun", "<b></b>x", {R("x", 30, kBase)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is in visible characters; tags take up none of it.
struct PrefixCase {
    const char* markup;
    size_t count;
    const char* expected;
};

class RichTextTyping : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(RichTextTyping, PrefixKeepsTagsAndClosesThem) {
    const auto& c = GetParam();
    EXPECT_EQ(eng::RichTextPrefix(c.markup, c.count), c.expected);
}

// A tag is included only once a character inside it is reached: 2 of "ab<color=red>cd" gives plain
// "ab", while 3 opens the tag, adds c and closes it. The last row cuts after a two-byte character,
// which must stay whole. Cases are named by index because markup is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextTyping,
    ::testing::Values(PrefixCase{"hello", 3, "hel"}, PrefixCase{"hello", 99, "hello"},
                      PrefixCase{"ab<color=red>cd</color>e", 3, "ab<color=red>c</color>"},
                      PrefixCase{"ab<color=red>cd</color>e", 2, "ab"},
                      PrefixCase{"<b>ab</b>cd", 3, "<b>ab</b>c"},
                      PrefixCase{"<size=48>x<b>yz</b></size>", 2, "<size=48>x<b>y</b></size>"},
                      PrefixCase{"a < b", 3, "a <"}, PrefixCase{"h\xC3\xA9llo", 2, "h\xC3\xA9"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The first string shows "87 kmph", 3 + 4 = 7 characters. The second is 5 bytes long but 4 code
// points.
TEST(RichText, VisibleCountIgnoresMarkupAndCountsCodePoints) {
    EXPECT_EQ(eng::VisibleCharacterCount("87 <size=48>kmph</size>"), 7u);
    EXPECT_EQ(eng::VisibleCharacterCount("caf\xC3\xA9"), 4u);
    EXPECT_EQ(eng::StripRichText("WATCH <color=red>3</color> VIDEOS"), "WATCH 3 VIDEOS");
}

}  // namespace
