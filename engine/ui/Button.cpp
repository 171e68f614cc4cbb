/*
 * Pointer clicks and presses from code share one path, ignored while not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

TR_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    AnyClicked->Invoke();
}

}  // namespace engine
