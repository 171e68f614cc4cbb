/*
 * A press fixes touchStartPos and marks the stick active; from then on each Update reads the held
 * finger or the mouse, moves the knob and reports the offset as shaped by DeltaFor. fingerId tells
 * the two holds apart: a touch id of 0 or more, or -1 for the mouse. Release, a vanished finger
 * and disabling all end in OnTouchUp, which reports zero and hides the base.
 */
#include "character/JoystickController.h"

#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

TR_REGISTER_COMPONENT(JoystickController)

namespace {
// Places a rectangle so that its centre lies on a screen point, whatever its pivot.
void CentreAt(engine::RectTransform& rect, engine::Vec2 screenPoint) {
    // The pivot's distance from the centre is carried over to the new place. With the pivot on the
    // left edge of a 100 pixel wide rectangle it is -50 in x, so centring on x = 300 puts the
    // pivot at 250.
    engine::Vec2 pivotFromCentre = rect.ScreenPosition() - rect.ScreenRect().Center();
    rect.SetScreenPosition(screenPoint + pivotFromCentre);
}
}  // namespace

void JoystickController::Reflect(engine::TypeBuilder<JoystickController>& t) {
    t.Field("myInputListener", &JoystickController::myInputListener)
        .Field("joystickPoint", &JoystickController::joystickPoint)
        .Field("joystickRect", &JoystickController::joystickRect)
        .Field("joystickSensestiveArea", &JoystickController::joystickSensestiveArea)
        .Field("canvas", &JoystickController::canvas)
        .Method("OnTouchDown", &JoystickController::OnTouchDown)
        .Method("OnTouchUp", &JoystickController::OnTouchUp)
        .Method("StopActions", &JoystickController::StopActions)
        .Method("ShowJoystickPanel", &JoystickController::ShowJoystickPanel)
        // The stick is read first, then the input controller, then the character moves.
        .ExecutionOrder(-300);
}

void JoystickController::OnCreate() {
    // References bound in content win; these fallbacks fill only the empty ones.
    if (!joystickSensestiveArea)
        joystickSensestiveArea = GetEntity().GetComponent<engine::RectTransform>();
    if (!canvas && joystickRect) canvas = joystickRect->GetCanvas();
}

void JoystickController::Start() {
    // The rectangle's width is in canvas units, while touches are in screen pixels, so the scale
    // is applied before squaring: scale 2 and width 100 give 40000.
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    float width = joystickRect ? joystickRect->Width() : 0.0f;
    k0 = (scale * width) * (scale * width);
    ShowJoystickPanel(false);
}

bool JoystickController::TouchScreen() const {
    return engine::Input::TouchSupported();
}

engine::RectTransform* JoystickController::SensitiveArea() const {
    return joystickSensestiveArea.Get();
}

// Works on squared lengths, which gives the quadratic response. With a base 200 pixels wide on
// screen, k0 is 40000: a push of 100 pixels gives 10000 / 40000 = 0.25, and 200 pixels or more
// gives 1.
engine::Vec2 JoystickController::DeltaFor(engine::Vec2 offset) const {
    float distanceSquared = offset.SqrMagnitude();
    // A zero offset has no direction to normalise.
    if (distanceSquared <= 0) return {};
    // A base of no size is all or nothing.
    float strength = k0 > 0 ? engine::Math::Clamp01(distanceSquared / k0) : 1.0f;
    return offset.Normalized() * strength;
}

void JoystickController::Report(engine::Vec2 value) {
    if (IJoystickListener* listener = myInputListener.Get()) listener->SetDelta(value);
}

void JoystickController::Update() {
    if (isActive) {
        if (fingerId >= 0) {
            const engine::Touch* touch = nullptr;
            if (engine::InputSystem* input = engine::Input::Get())
                touch = input->FindTouch(fingerId);
            // The finger is gone without its release reaching the stick (the panel was
            // hidden under it): let go rather than push on for ever.
            if (!touch) {
                // OnTouchUp has already reported zero, so the rest of this frame is skipped.
                OnTouchUp();
                return;
            }
            touchCurrentPos = touch->position;
        } else {
            engine::Vec3 mouse = engine::Input::MousePosition();
            touchCurrentPos = {mouse.x, mouse.y};
        }
        // The knob follows the thumb, also beyond the base's edge.
        if (joystickPoint) CentreAt(*joystickPoint, touchCurrentPos);
        Report(DeltaFor(touchCurrentPos - touchStartPos));
    } else if (TouchScreen()) {
        // An idle stick still reports zero each frame, so the listener never keeps an old
        // direction.
        Report({});
    } else {
        delta = {engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
        Report(delta);
    }
}

void JoystickController::OnDisable() {
    // Hidden while held (a panel swapped under the thumb), the stick must not stay pushed.
    if (isActive) OnTouchUp();
}

void JoystickController::OnTouchDown() {
    if (TouchScreen())
        ActivateWithFinger();
    else
        ActivateWithMouse();
}

void JoystickController::OnPointerDown(engine::PointerEventData& e) {
    if (e.pointerId >= 0)
        ActivateWithFinger();
    else
        ActivateWithMouse();
}

void JoystickController::ActivateWithMouse() {
    isActive = true;
    engine::Vec3 mouse = engine::Input::MousePosition();
    touchStartPos = touchCurrentPos = {mouse.x, mouse.y};
    ShowBaseAtStart();
}

void JoystickController::ActivateWithFinger() {
    // While one finger holds the stick, further fingers are ignored until OnTouchUp frees
    // fingerId.
    if (fingerId != -1) return;
    engine::RectTransform* area = SensitiveArea();
    if (!area) return;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        // Only a finger that landed this frame can take the stick; one already down that slides
        // into the area cannot.
        if (touch.phase != engine::TouchPhase::Began) continue;
        if (!area->ContainsScreenPoint(touch.position)) continue;
        touchStartPos = touchCurrentPos = touch.position;
        fingerId = touch.fingerId;
        isActive = true;
        ShowBaseAtStart();
        return;
    }
}

void JoystickController::ShowBaseAtStart() {
    ShowJoystickPanel(true);
    if (!joystickRect) return;
    CentreAt(*joystickRect, touchStartPos);
    // Measured after the base has moved, so the knob starts at the base's new centre.
    if (joystickPoint) CentreAt(*joystickPoint, joystickRect->ScreenRect().Center());
}

void JoystickController::OnPointerUp(engine::PointerEventData& e) {
    // Compares ids only for a finger hold. A mouse hold has fingerId -1, so any pointer's release
    // ends it.
    if (isActive && fingerId >= 0 && e.pointerId != fingerId) return;
    OnTouchUp();
}

void JoystickController::OnTouchUp() {
    // Cleared before the base is hidden: should hiding it disable this component too, OnDisable
    // finds the stick inactive and does not come back here.
    isActive = false;
    fingerId = -1;
    delta = {};
    Report({});
    if (joystickPoint && joystickRect)
        CentreAt(*joystickPoint, joystickRect->ScreenRect().Center());
    ShowJoystickPanel(false);
}

void JoystickController::ShowJoystickPanel(bool show) {
    // Without a base there is nothing to show, yet the stick still works and reports.
    if (!joystickRect) return;
    engine::Entity& base = joystickRect->GetEntity();
    if (base.ActiveSelf() != show) base.SetActive(show);
}

}  // namespace game
