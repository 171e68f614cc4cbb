#pragma once
// A floating virtual joystick: its base appears where a thumb (or the mouse) presses inside the
// sensitive area, and every frame it tells its listener a direction whose strength grows with
// the square of the thumb's distance from where it went down, full at the base's width. Idle,
// it reports nothing on a touch screen and the keyboard's "Horizontal" and "Vertical" axes
// elsewhere. It hears the presses of the control it sits on (the sensitive area, or an object
// above it); OnTouchDown and OnTouchUp can also be bound in content.
#include "character/IJoystickListener.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class JoystickController : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
    TR_COMPONENT(JoystickController, engine::Component)
public:
    engine::Ref<IJoystickListener> myInputListener;
    engine::Ref<engine::RectTransform> joystickPoint;           // the knob
    engine::Ref<engine::RectTransform> joystickRect;            // the base
    engine::Ref<engine::RectTransform> joystickSensestiveArea;  // none: this control's own
    engine::Ref<engine::Canvas> canvas;                         // none: the base's canvas
    engine::Vec2 touchStartPos;
    engine::Vec2 touchCurrentPos;
    engine::Vec2 delta;  // the keyboard's last value
    bool isActive = false;
    float k0 = 0;  // the base's on-screen width, squared (pixels²)
    int fingerId = -1;

    static void Reflect(engine::TypeBuilder<JoystickController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The press on the sensitive area: by the mouse on a device without a touch screen, else by
    // the finger that went down inside the area this frame.
    void OnTouchDown();
    void OnTouchUp();
    void StopActions() { OnTouchUp(); }
    void ShowJoystickPanel(bool show);

    // The area's own presses: each pointer drives the path it belongs to, and the release of a
    // finger that was ignored (the stick was already held) does not let go of the stick.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    // The strength of a stick pushed `offset` pixels from where it went down.
    engine::Vec2 DeltaFor(engine::Vec2 offset) const;

private:
    void ActivateWithMouse();
    void ActivateWithFinger();
    void ShowBaseAtStart();
    void Report(engine::Vec2 value);
    bool TouchScreen() const;
    engine::RectTransform* SensitiveArea() const;
};

}  // namespace game
