/*
 * Gives a control a RectTransform on creation, its drawn colour, and shortcuts to its rectangle
 * and canvas, both of which can be null.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Graphic)

void Graphic::OnCreate() {
    if (!GetComponent<RectTransform>()) GetEntity().AddComponent<RectTransform>();
}

// Multiplies channel by channel, so a white tint leaves the colour as it is.
Color Graphic::DrawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    auto* rect = GetRectTransform();
    return rect ? rect->GetCanvas() : nullptr;
}

}  // namespace engine
