/*
 * Turns a string into glyph quads, caret positions and preferred sizes. LayoutText drives the
 * steps in order: Shape flattens the rich-text runs into one list of characters, BreakLines cuts
 * that list into index ranges, Measure gives a range its width and vertical metrics, and a last
 * pass walks down the lines placing quads and carets. The steps share indices into the same list,
 * so it must not change once lines are cut. Font metrics are divided by the pixels-per-unit scale
 * to become local units.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// One decoded character with its run's styling. A '\n' stays in the list with an empty glyph and
// zero advance, so caret indices count it.
struct Char {
    char32_t c;
    Color color;
    bool italic;
    FontFace* face;
    GlyphInfo glyph;
    float advance;  // local units, kerning with the next character included
};

struct Line {
    size_t begin, end;  // characters [begin, end); a '\n' ends a line and belongs to none
    float width = 0;
    float height = 0;
    float ascent = 0;
    float descent = 0;
};

// Carriage returns are dropped here, so "\r\n" acts as one break and takes one caret index.
std::vector<Char> Shape(std::string_view text, const TextSettings& s, float ppu) {
    std::vector<TextRun> runs;
    if (s.richText)
        runs = RichText::Parse(text);
    else
        runs.push_back({std::string(text)});
    bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    std::vector<Char> chars;
    for (const auto& run : runs) {
        int size = run.size > 0 ? run.size : s.fontSize;
        // The face is picked in screen pixels and its advances are divided by ppu again: size 14
        // at ppu 1.5 uses a 21-pixel face. The floor of 1 keeps tiny text from asking for a
        // zero-sized face.
        int pixels = std::max(1, static_cast<int>(std::lround(size * ppu)));
        FontFace* face = s.font ? s.font->Face(pixels, baseBold || run.bold) : nullptr;
        for (char32_t c : Utf8::Decode(run.text)) {
            if (c == U'\r') continue;
            Char ch{c, run.color.value_or(s.color), baseItalic || run.italic, face, {}, 0};
            if (face && c != U'\n') {
                ch.glyph = face->Glyph(c == U'\t' ? U' ' : c);
                ch.advance = ch.glyph.advance / ppu;
                // A tab borrows the glyph of a space and is four times as wide.
                if (c == U'\t') ch.advance *= 4;
            }
            // Kerning widens or narrows the previous character, and applies only when both share a
            // face. A '\n' is skipped so that its advance stays zero.
            if (!chars.empty() && chars.back().face == face && face && chars.back().c != U'\n')
                chars.back().advance += face->Kerning(chars.back().c, c) / ppu;
            chars.push_back(ch);
        }
    }
    return chars;
}

// Greedy wrapping. With maxWidth 5 and advances of 1, "ab cde" overflows at 'e'; the last space is
// at index 2, so the lines are [0, 3) and [3, 6), and the width restarts at 2 for "cd" before 'e'
// is added.
std::vector<Line> BreakLines(const std::vector<Char>& chars, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    float width = 0;
    long lastSpace = -1;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& ch = chars[i];
        if (ch.c == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        // Requiring i > start gives a line at least one character even when that character alone
        // is too wide. Spaces may hang over the edge because Measure leaves trailing ones out of
        // the width.
        if (width + ch.advance > maxWidth && i > start && ch.c != U' ') {
            if (lastSpace >= static_cast<long>(start)) {
                size_t cut = static_cast<size_t>(lastSpace) + 1;
                lines.push_back({start, cut});
                start = cut;
                width = 0;
                for (size_t k = start; k < i; ++k) width += chars[k].advance;
            } else {
                // No space to break at: the word itself is split before the current character.
                lines.push_back({start, i});
                start = i;
                width = 0;
            }
            lastSpace = -1;
        }
        width += ch.advance;
        if (ch.c == U' ') lastSpace = static_cast<long>(i);
    }
    // Pushed even when empty, so empty text has one line and text ending in '\n' gets a last empty
    // one for its caret.
    lines.push_back({start, chars.size()});
    return lines;
}

// The base face sets the minimum metrics, which gives a line without characters its height.
// Trailing spaces don't count towards the width, so they don't shift centred or right-aligned
// text.
void Measure(Line& line, const std::vector<Char>& chars, FontFace* baseFace, float ppu,
             float spacing) {
    size_t visibleEnd = line.end;
    while (visibleEnd > line.begin && chars[visibleEnd - 1].c == U' ') --visibleEnd;
    line.width = 0;
    for (size_t k = line.begin; k < visibleEnd; ++k) line.width += chars[k].advance;
    float ascent = baseFace ? baseFace->Ascent() / ppu : 0;
    float descent = baseFace ? baseFace->Descent() / ppu : 0;
    float height = baseFace ? baseFace->LineHeight() / ppu : 0;
    for (size_t k = line.begin; k < line.end; ++k)
        if (FontFace* f = chars[k].face) {
            ascent = std::max(ascent, f->Ascent() / ppu);
            // Descent is negative below the baseline, so the deepest one is the minimum.
            descent = std::min(descent, f->Descent() / ppu);
            height = std::max(height, f->LineHeight() / ppu);
        }
    line.ascent = ascent;
    line.descent = descent;
    // Spacing scales the step to the next line but not the ascent, so the first baseline of
    // upper-aligned text stays put.
    line.height = height * spacing;
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s) {
    TextLayoutResult out;
    // The floor keeps the divisions by ppu below from dividing by zero.
    float ppu = std::max(s.pixelsPerUnit, 0.01f);
    int basePixels = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
    bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    FontFace* baseFace = s.font ? s.font->Face(basePixels, baseBold) : nullptr;
    std::vector<Char> chars = Shape(text, s, ppu);

    // The widest line when only line breaks end lines.
    float lineWidth = 0;
    for (const Char& ch : chars) {
        if (ch.c == U'\n') {
            out.preferredWidth = std::max(out.preferredWidth, lineWidth);
            lineWidth = 0;
        } else {
            lineWidth += ch.advance;
        }
    }
    out.preferredWidth = std::max(out.preferredWidth, lineWidth);

    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.extents.x > 0;
    // The small slack keeps rounding from wrapping text whose rectangle is exactly its preferred
    // width. A rectangle without width turns wrapping off.
    std::vector<Line> lines = BreakLines(chars, wrap ? s.extents.x + 1e-3f : 1e30f);
    float total = 0;
    for (Line& line : lines) {
        Measure(line, chars, baseFace, ppu, s.lineSpacing);
        total += line.height;
    }
    out.lineCount = static_cast<int>(lines.size());
    out.preferredHeight = total;
    out.caretHeight = baseFace ? (baseFace->Ascent() - baseFace->Descent()) / ppu : s.fontSize;

    // The enum runs row by row: MiddleRight is 5, so column 2 and row 1.
    int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    // The y axis points up and top is the upper edge of the text block. With a height of 100 and
    // 40 of text it is 100, 70 or 40.
    float top = row == 0 ? s.extents.y : row == 1 ? (s.extents.y + total) / 2 : total;

    out.carets.assign(chars.size() + 1, Vec2{});
    float lineTop = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float baseline = lineTop - line.ascent;
        float x = column == 0   ? 0
                  : column == 1 ? (s.extents.x - line.width) / 2
                                : s.extents.x - line.width;
        // Truncation hides whole lines whose bottom is over half a unit below the rectangle, but
        // not the first line. Hidden lines still get carets.
        bool shown = s.verticalOverflow == VerticalWrapMode::Overflow || li == 0 ||
                     lineTop - line.height >= -0.5f;
        float foot = baseline + line.descent;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& ch = chars[k];
            // At a wrap this index is also the previous line's end, so the caret moves to the
            // start of the new line.
            out.carets[k] = {x, foot};
            const GlyphInfo& g = ch.glyph;
            if (shown && g.width > 0 && ch.face) {
                LaidGlyph laid;
                laid.quad = {x + g.offsetX / ppu, baseline + g.offsetY / ppu, g.width / ppu,
                             g.height / ppu};
                laid.uv = g.uv;
                laid.color = ch.color;
                laid.texture = ch.face->Atlas();
                laid.italic = ch.italic;
                out.glyphs.push_back(laid);
            }
            x += ch.advance;
        }
        // The caret after the line's last character (also where a line break sits).
        out.carets[line.end] = {x, foot};
        lineTop -= line.height;
    }
    return out;
}

}  // namespace engine
