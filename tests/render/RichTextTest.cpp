/*
 * Pins down how text becomes styled, placed glyphs: markup is parsed into runs, broken UTF-8 is
 * replaced, and runs are laid out into lines, glyph quads and caret stops. The parsing cases are a
 * table fed to one parameterized test, while the layout tests reuse one TextSettings and change
 * its extents or alignment between calls. Layout needs a font, but these tests create no World.
 * Positions have y growing upward, so a later line has a smaller y.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
};

const Color kRed{1, 0, 0, 1};
const Color kTeal{0, 0x80 / 255.0f, 0x80 / 255.0f, 1};

class RichTextCases : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(RichTextCases, ParsesIntoStyledRuns) {
    const Case& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.markup), c.runs) << c.markup;
}

// A run lists text, colour, bold, italic and size in that order, and trailing fields left out keep
// their defaults; nullopt stands for no colour given. An opening tag rejected for a bad colour
// turns its closing tag into plain text too, and the whole string stays one run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    ::testing::Values(
        Case{"plain", {{"plain"}}},
        Case{"<color=#FF0000>red</color> rest", {{"red", kRed}, {" rest"}}},
        Case{"a <b>bold</b> b", {{"a "}, {"bold", std::nullopt, true}, {" b"}}},
        // The chat's coloured, bold player names.
        Case{"<b><color=#008080>Vasya</color></b>: hi", {{"Vasya", kTeal, true}, {": hi"}}},
        Case{"<color=#ff000080>half</color>", {{"half", Color(1, 0, 0, 128 / 255.0f)}}},
        Case{"<color=red>x</color>", {{"x", kRed}}},
        Case{"<i>it</i><size=30>big</size>",
             {{"it", std::nullopt, false, true}, {"big", std::nullopt, false, false, 30}}},
        // Malformed or unmatched markup is shown as written.
        Case{"a < b and c > d", {{"a < b and c > d"}}},
        Case{"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>"}}},
        Case{"</b>x", {{"</b>x"}}}, Case{"<b>open", {{"open", std::nullopt, true}}},
        Case{"<unknown>x", {{"<unknown>x"}}},
        Case{"<b>Привет</b>", {{"Привет", std::nullopt, true}}}));

TEST(RichText, StripLeavesWhatThePlayerReads) {
    EXPECT_EQ(RichText::Strip("<b><color=#112233>Ann</color></b> killed <b>Bob</b>"),
              "Ann killed Bob");
}

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
    std::string s = "Мир, world! 🙂";
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(s)), s);
    EXPECT_EQ(Utf8::Length("Мир"), 3u);
    // The literal is in two pieces because a hex escape takes in as many hex digits as follow, so
    // the b would be read as part of the number. 0xff can't start a sequence and 0xd0 lacks its
    // second byte, so each becomes one U+FFFD.
    std::u32string broken = Utf8::Decode(std::string("a\xff") + "b\xd0");
    EXPECT_EQ(broken, (std::u32string{U'a', U'\uFFFD', U'b', U'\uFFFD'}));
}

TEST(TextLayout, WrapsWordsAlignsAndKeepsCaretStops) {
    TextSettings s;
    s.font = Font::Default().get();
    s.fontSize = 20;
    s.extents = {10000, 100};
    TextLayoutResult one = LayoutText("Hello Привет", s);
    ASSERT_EQ(one.lineCount, 1);
    EXPECT_GT(one.preferredWidth, 50);
    // Twelve characters give thirteen stops: one before each and one after the last.
    EXPECT_EQ(one.carets.size(), Utf8::Length("Hello Привет") + 1);
    for (size_t i = 1; i < one.carets.size(); ++i) EXPECT_GT(one.carets[i].x, one.carets[i - 1].x);
    EXPECT_EQ(one.glyphs.size(), 11u) << "every letter but the space has a glyph, Cyrillic too";

    s.extents = {one.preferredWidth * 0.6f, 200};
    TextLayoutResult wrapped = LayoutText("Hello Привет", s);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_NEAR(wrapped.preferredHeight, 2 * one.preferredHeight, 1);
    // Stop 6 stands before the first Cyrillic letter, after five letters and a space.
    EXPECT_LT(wrapped.carets[6].y, wrapped.carets[0].y) << "the second word went to the next line";

    s.extents = {400, 100};
    s.alignment = TextAnchor::MiddleCenter;
    TextLayoutResult centred = LayoutText("Hi", s);
    float left = centred.glyphs.front().quad.x;
    float right = centred.glyphs.back().quad.x + centred.glyphs.back().quad.width;
    EXPECT_NEAR((left + right) / 2, 200, 3);
}

TEST(TextLayout, BoldRunsAreWiderAndMarkupIsNotDrawn) {
    TextSettings s;
    s.font = Font::Default().get();
    s.fontSize = 24;
    s.extents = {10000, 100};
    float plain = LayoutText("Winner", s).preferredWidth;
    float bold = LayoutText("<b>Winner</b>", s).preferredWidth;
    EXPECT_GT(bold, plain);
    TextLayoutResult coloured = LayoutText("<color=#00FF00>ok</color>", s);
    ASSERT_EQ(coloured.glyphs.size(), 2u);
    EXPECT_EQ(coloured.glyphs[0].color, Color(0, 1, 0, 1));
}
