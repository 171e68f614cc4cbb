/*
 * Tracks pointer state and turns it into a tint on the target graphic. Pointer events update the
 * state and apply the tint at once. The tint is also reapplied in LateUpdate, so a changed flag or
 * colour shows without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Selectable)

void Selectable::OnCreate() {
    if (!GetComponent<RectTransform>()) GetEntity().AddComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetEntity());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // The order sets priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable())
        g->stateTint = disabledColor;
    else if (pressed_ > 0)
        g->stateTint = pressedColor;
    else if (hovered_)
        g->stateTint = highlightedColor;
    else
        g->stateTint = normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    ++pressed_;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // OnDisable may have cleared the count before the release arrives, so it must not drop below
    // zero.
    if (pressed_ > 0) --pressed_;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = 0;
    hovered_ = false;
    if (Graphic* g = TargetGraphic()) g->stateTint = Color::White();
}

}  // namespace engine
