/*
 * Queues labels and boxes with the current world's UI system, then turns that queue into mesh
 * rectangles. The static calls look the system up each time, and a command given when there is
 * none is dropped. AppendOverlay walks the queue in order and adds the keyboard's typing bar last.
 * Opening a keyboard stores it in the same UI system, which is where AppendOverlay finds it.
 */
#include "engine/ui/Overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Null when there is no current world, so callers check the result before using it.
UiSystem* CurrentUi() {
    World* w = World::Current();
    return w ? w->System<UiSystem>() : nullptr;
}

// Glyph quads come back relative to the rectangle's corner, so its x and y are added: a quad at x
// 3 in a rectangle at x 16 is drawn at 19. Both overflow modes let text run past the rectangle.
// The texture is set for each glyph because each one names its own.
void AddText(UiMesh& mesh, const Rect& rect, const std::string& text, Color color, int fontSize,
             TextAnchor alignment) {
    TextSettings s;
    s.font = Font::Default().get();
    s.fontSize = fontSize;
    s.color = color;
    s.alignment = alignment;
    s.extents = rect.Size();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayoutResult layout = LayoutText(text, s);
    for (const LaidGlyph& g : layout.glyphs) {
        mesh.SetTexture(g.texture);
        mesh.AddRect({rect.x + g.quad.x, rect.y + g.quad.y, g.quad.width, g.quad.height}, g.uv,
                     g.color);
    }
}
}  // namespace

void Overlay::Label(const Rect& rect, std::string text, Color color, int fontSize,
                    TextAnchor alignment) {
    if (UiSystem* ui = CurrentUi())
        ui->AddOverlay({rect, std::move(text), color, fontSize, alignment});
}

// The empty text is what makes AppendOverlay fill the rectangle with the color.
void Overlay::Box(const Rect& rect, Color color) {
    if (UiSystem* ui = CurrentUi()) ui->AddOverlay({rect, {}, color});
}

void Overlay::ButtonLabel(const Rect& rect, std::string text, int fontSize) {
    OverlayCommand c{rect, std::move(text), Color::White(), fontSize, TextAnchor::MiddleCenter};
    c.plate = true;
    if (UiSystem* ui = CurrentUi()) ui->AddOverlay(std::move(c));
}

const std::vector<OverlayCommand>* Overlay::Commands() {
    UiSystem* ui = CurrentUi();
    return ui ? &ui->OverlayCommands() : nullptr;
}

// The keyboard it replaces is marked inactive, so code still holding that one can tell it has
// ended. Without a UI system the new object is still returned, but Current() will not find it.
std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(std::string text,
                                                         std::string placeholder) {
    auto kb = std::make_shared<OnScreenKeyboard>();
    kb->text = std::move(text);
    kb->placeholder = std::move(placeholder);
    if (UiSystem* ui = CurrentUi()) {
        if (ui->keyboard) ui->keyboard->active = false;
        ui->keyboard = kb;
    }
    return kb;
}

// A closed keyboard stays stored in the UI system, so the active flag decides whether it counts as
// open.
std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Current() {
    UiSystem* ui = CurrentUi();
    return ui && ui->keyboard && ui->keyboard->active ? ui->keyboard : nullptr;
}

// Matrix, clip and alpha are reset first, so that settings left by whatever was added to the mesh
// before do not move, cut or fade the overlay.
void UiSystem::AppendOverlay(UiMesh& mesh) {
    mesh.SetMatrix(Mat4{});
    mesh.SetClip(std::nullopt);
    mesh.SetAlpha(1);
    auto plate = Sprite::Find("RoundedRect");
    for (const OverlayCommand& c : overlay_) {
        if (c.plate && plate) {
            // Nine-slice the rounded plate by hand: corners keep their size.
            float b = std::min({plate->border.x, c.rect.width / 2, c.rect.height / 2});
            // Border as a fraction of the texture, used for both axes: a border of 12 on a texture
            // 48 wide gives 0.25, so the cuts fall at 0, 0.25, 0.75 and 1.
            float t = plate->border.x / static_cast<float>(plate->texture->Width());
            float xs[4] = {c.rect.x, c.rect.x + b, c.rect.x + c.rect.width - b,
                           c.rect.x + c.rect.width};
            // Since b is at most half the height, the cuts never cross: with a border of 12 and a
            // height of 20, b is 10 and the middle row has no height.
            float ys[4] = {c.rect.y, c.rect.y + b, c.rect.y + c.rect.height - b,
                           c.rect.y + c.rect.height};
            float us[4] = {0, t, 1 - t, 1};
            mesh.SetTexture(plate->texture.get());
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    mesh.AddRect(Rect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                                 Rect::MinMax({us[x], us[y]}, {us[x + 1], us[y + 1]}),
                                 Color(0.1f, 0.12f, 0.16f, 0.85f));
        }
        if (c.text.empty()) {
            mesh.SetTexture(nullptr);
            mesh.AddRect(c.rect, {0, 0, 1, 1}, c.color);
        } else {
            AddText(mesh, c.rect, c.text, c.color, c.fontSize, c.alignment);
        }
    }
    if (keyboard && keyboard->active) {
        // A typing bar along the bottom of the screen, like a phone's text entry.
        float width = static_cast<float>(Screen::Width());
        Rect bar{0, 0, width, 56};
        mesh.SetTexture(nullptr);
        mesh.AddRect(bar, {0, 0, 1, 1}, Color(0.08f, 0.09f, 0.11f, 0.92f));
        // On a screen 800 wide the field runs from 16 to 784, and 10 pixels stay free above and
        // below it (10 + 36 + 10 = 56).
        Rect field{16, 10, width - 32, 36};
        mesh.AddRect(field, {0, 0, 1, 1}, Color(1, 1, 1, 0.95f));
        bool empty = keyboard->text.empty();
        std::string shown = empty ? keyboard->placeholder : keyboard->text;
        Rect textRect{field.x + 10, field.y, field.width - 20, field.height};
        AddText(mesh, textRect, shown,
                empty ? Color(0.5f, 0.5f, 0.5f, 1) : Color(0.1f, 0.1f, 0.1f, 1), 18,
                TextAnchor::MiddleLeft);
        double now = GetWorld().GetTime().unscaledTime;
        // The caret shows during the first half of each second: at 12.3 it is drawn, at 12.7 it is
        // not.
        if (std::fmod(now, 1.0) < 0.5) {
            TextSettings s;
            s.font = Font::Default().get();
            s.fontSize = 18;
            s.alignment = TextAnchor::MiddleLeft;
            s.extents = textRect.Size();
            s.horizontalOverflow = HorizontalWrapMode::Overflow;
            // Lays out the typed text, not the placeholder, so the caret of an empty field does
            // not land after the hint. Font size, alignment and extents must match the text drawn
            // above, or the caret drifts away from it.
            TextLayoutResult layout = LayoutText(keyboard->text, s);
            Vec2 foot = layout.carets.empty() ? Vec2{} : layout.carets.back();
            mesh.SetTexture(nullptr);
            mesh.AddRect({textRect.x + foot.x, textRect.y + foot.y, 2, layout.caretHeight},
                         {0, 0, 1, 1}, Color(0.1f, 0.1f, 0.1f, 1));
        }
    }
}

}  // namespace engine
