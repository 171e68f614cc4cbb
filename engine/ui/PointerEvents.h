#pragma once
// What the interface tells controls about a pointer (a finger or the mouse), and the roles a
// component takes on to hear of it. The event goes to the nearest object, at or above the one
// hit, that has a component in that role.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Entity;

struct PointerEventData {
    int pointerId = -1;  // a finger's identifier, or -1 for the mouse
    int button = 0;      // mouse button (0 for fingers)
    Vec2 position;       // screen pixels
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Ref<Entity> pointerEnter;     // the object under the pointer (the one hit)
    Ref<Entity> pointerPress;     // the object that took the press
    Ref<Entity> rawPointerPress;  // the object hit by the press
    Ref<Entity> pointerDrag;      // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = -1;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// The selected control (an input field being edited) hears of the frame's keys and text.
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Pointer events of any control, bound in content or in code (a touch area that starts
// looking around, the joystick's sensitive area).
class PointerEventTrigger : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
    TR_COMPONENT(PointerEventTrigger, Component)
public:
    UiEvent<> onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    UiEvent<> onBeginDrag, onDrag, onEndDrag;

    static void Reflect(TypeBuilder<PointerEventTrigger>& t) {
        t.Field("onPointerDown", &PointerEventTrigger::onPointerDown)
            .Field("onPointerUp", &PointerEventTrigger::onPointerUp)
            .Field("onPointerClick", &PointerEventTrigger::onPointerClick)
            .Field("onPointerEnter", &PointerEventTrigger::onPointerEnter)
            .Field("onPointerExit", &PointerEventTrigger::onPointerExit)
            .Field("onBeginDrag", &PointerEventTrigger::onBeginDrag)
            .Field("onDrag", &PointerEventTrigger::onDrag)
            .Field("onEndDrag", &PointerEventTrigger::onEndDrag);
    }

    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
    void OnPointerEnter(PointerEventData&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(PointerEventData&) override { onPointerExit.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(); }
};

}  // namespace engine
