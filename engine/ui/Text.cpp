/*
 * Lays out a string with the current settings and adds one textured quad per glyph to the mesh.
 * Settings gathers the inputs, and Layout caches the result under a key built from them. Populate
 * and the preferred sizes share that cache, so asking for a size before drawing costs no second
 * layout while nothing changes.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

TR_REGISTER_COMPONENT(Text)

std::string Text::VisibleText() const {
    return supportRichText ? RichText::Strip(text) : text;
}

Font* Text::GetFont() const {
    Font* f = font.Get();
    return f ? f : Font::Default().get();
}

TextSettings Text::Settings() {
    TextSettings s;
    s.font = GetFont();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.color = DrawColor();
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    RectTransform* rt = GetRectTransform();
    s.extents = rt ? rt->LocalRect().Size() : Vec2{};
    // On a screen canvas the world scale is screen pixels per unit; a world canvas gets glyphs
    // at twice the font size, which reads well at the distances such labels are seen from.
    Canvas* root = rt ? rt->RootCanvas() : nullptr;
    float scale = root && root->IsScreenSpace() ? std::abs(GetTransform().LossyScale().x) : 2.0f;
    // A scale near zero, as on a control shrunk away, would ask for glyphs of almost no size, so 1
    // is used instead.
    s.pixelsPerUnit = scale > 0.01f ? scale : 1.0f;
    return s;
}

// The reference points at the cached member, so a later call that finds a new key replaces its
// contents.
const TextLayoutResult& Text::Layout() {
    TextSettings s = Settings();
    // Everything that changes the layout, so it is redone only when needed.
    std::string key = text;
    key += '\x1f';
    // Colour is part of the key because each laid glyph carries its own. The generation number
    // forces a new layout when the font data behind the glyphs has changed. A new setting that
    // affects layout must be added here, or stale text stays on screen.
    key += std::to_string(reinterpret_cast<std::uintptr_t>(s.font)) + ',' +
           std::to_string(s.fontSize) + ',' + std::to_string(static_cast<int>(s.fontStyle)) + ',' +
           std::to_string(s.richText) + ',' + std::to_string(static_cast<int>(s.alignment)) + ',' +
           std::to_string(static_cast<int>(s.horizontalOverflow)) + ',' +
           std::to_string(static_cast<int>(s.verticalOverflow)) + ',' +
           std::to_string(s.lineSpacing) + ',' + std::to_string(s.extents.x) + ',' +
           std::to_string(s.extents.y) + ',' + std::to_string(s.pixelsPerUnit) + ',' +
           std::to_string(s.color.r) + ',' + std::to_string(s.color.g) + ',' +
           std::to_string(s.color.b) + ',' + std::to_string(s.color.a) + ',' +
           std::to_string(FontFace::Generation());
    if (key != layoutKey_) {
        layout_ = LayoutText(text, s);
        layoutKey_ = std::move(key);
    }
    return layout_;
}

void Text::Populate(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    const TextLayoutResult& layout = Layout();
    // Glyph quads count from the rectangle's lower left corner, while the mesh uses units relative
    // to the pivot.
    Vec2 origin = rt->LocalRect().Min();
    for (const LaidGlyph& g : layout.glyphs) {
        mesh.SetTexture(g.texture);
        engine::Rect q{g.quad.x + origin.x, g.quad.y + origin.y, g.quad.width, g.quad.height};
        // Italic is made by shifting the top edge: a glyph 20 units high leans 4 to the right
        // while its base stays put.
        float slant = g.italic ? q.height * 0.2f : 0.0f;
        Vec2 uv0{g.uv.x, g.uv.y}, uv1{g.uv.x + g.uv.width, g.uv.y};
        Vec2 uv2{g.uv.x + g.uv.width, g.uv.y + g.uv.height}, uv3{g.uv.x, g.uv.y + g.uv.height};
        mesh.AddQuad({q.x, q.y}, {q.x + q.width, q.y}, {q.x + q.width + slant, q.y + q.height},
                     {q.x + slant, q.y + q.height}, uv0, uv1, uv2, uv3, g.color);
    }
}

float Text::PreferredWidth() {
    return Layout().preferredWidth;
}

float Text::PreferredHeight() {
    return Layout().preferredHeight;
}

}  // namespace engine
