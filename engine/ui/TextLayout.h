#pragma once
// Lays a text out in a rectangle: rich-text runs, word wrap, line spacing and nine-way
// alignment, producing glyph quads and caret positions in the rectangle's local units (origin
// at its lower-left corner). Glyphs are rasterised at the canvas's pixel scale so text stays
// sharp at any scale factor.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enums.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;
class Texture;

TR_ENUM(TextAnchor, int, UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
        MiddleRight, LowerLeft, LowerCenter, LowerRight)
TR_ENUM(HorizontalWrapMode, int, Wrap = 0, Overflow)
TR_ENUM(VerticalWrapMode, int, Truncate = 0, Overflow)
TR_ENUM(FontStyle, int, Normal = 0, Bold, Italic, BoldAndItalic)

struct TextSettings {
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::Black();
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    Vec2 extents;             // the rectangle's size in local units
    float pixelsPerUnit = 1;  // screen pixels per local unit
};

struct LaidGlyph {
    Rect quad;  // local units from the rectangle's lower-left corner
    Rect uv;
    Color color;
    const Texture* texture = nullptr;
    bool italic = false;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    // For every caret index 0..N over the visible characters: the caret's foot.
    std::vector<Vec2> carets;
    float caretHeight = 0;
    int lineCount = 0;
    float preferredWidth = 0;   // widest line when nothing wraps
    float preferredHeight = 0;  // height of all lines at the given width
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings);

}  // namespace engine
