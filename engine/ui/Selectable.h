#pragma once
// Base of the controls a player operates (button, toggle, slider, input field, drop-down): the
// interactable flag and the colour tint of its target graphic by state.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    TR_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(TypeBuilder<Selectable>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("highlightedColor", &Selectable::highlightedColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor);
    }

    // The flag and every panel group above allow it, and it is active.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_ > 0; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void OnCreate() override;

    Graphic* TargetGraphic() const;
    void ApplyTint();

private:
    int pressed_ = 0;  // pointers holding it down
    bool hovered_ = false;
};

}  // namespace engine
