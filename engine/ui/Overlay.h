#pragma once
// Immediate-mode drawing over everything else for one frame (the frame-rate counter, debug
// labels): call it every frame the label should show. Rectangles are screen pixels, origin at
// the lower left.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct OverlayCommand {
    Rect rect;
    std::string text;  // empty: a filled box
    Color color = Color::White();
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool plate = false;  // drawn on a plate (button style)
};

class Overlay {
public:
    static void Label(const Rect& rect, std::string text, Color color = Color::White(),
                      int fontSize = 14, TextAnchor alignment = TextAnchor::UpperLeft);
    static void Box(const Rect& rect, Color color);
    // A label on a dark rounded plate, like a button.
    static void ButtonLabel(const Rect& rect, std::string text, int fontSize = 14);
    // What was asked for this frame (tests read it).
    static const std::vector<OverlayCommand>* Commands();
};

}  // namespace engine
