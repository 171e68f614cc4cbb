#pragma once
// A control that reports a click: pressed and released over it while interactable.
#include "engine/core/Event.h"
#include "engine/core/PerWorld.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    TR_COMPONENT(Button, Selectable)
public:
    UiEvent<> onClick;
    // Every button of the world that clicks, after its own calls (the interface's click sound).
    static inline PerWorld<Event<>> AnyClicked;

    static void Reflect(TypeBuilder<Button>& t) {
        t.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
    }

    void OnPointerClick(PointerEventData& e) override;
    // Clicks as a player would (for code that presses a button on the player's behalf).
    void Press();
};

}  // namespace engine
