#pragma once
// A text in a rectangle: font, size, style, colour, alignment, wrapping and rich-text markup
// (<color=#RRGGBB>, <b>, <i>, <size=N>).
#include <string>

#include "engine/core/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
    TR_COMPONENT(Text, Graphic)
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;
    AssetRef<Font> font;  // empty: DejaVu Sans
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("supportRichText", &Text::supportRichText)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow);
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The text without markup, as a player reads it.
    std::string VisibleText() const;
    Font* GetFont() const;

    // Laid out in the current rectangle at the canvas's scale (cached until something changes).
    const TextLayoutResult& Layout();
    void Populate(UiMesh& mesh) override;
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    TextSettings Settings();
    TextLayoutResult layout_;
    std::string layoutKey_;
};

}  // namespace engine
