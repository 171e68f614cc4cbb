/*
 * Passes stick, button and keyboard input from two panels, one for helicopters and one for
 * aeroplanes, to the craft the local player sits in. Enabling a panel finds the craft, makes the
 * panel the stick's listener and sets up the shoot button; Update looks again while no craft is
 * held, then reads the keyboard. Keys go through the same handlers as the on-screen buttons, so
 * both kinds of input end in the same calls on the craft. Without a craft those handlers do
 * nothing to it.
 */
#include "vehicles/AircraftInputControllers.h"

#include "character/CharacterMotor.h"
#include "character/JoystickController.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/PlaneController.h"
#include "vehicles/VehicleKeyboard.h"

namespace game {

TR_REGISTER_COMPONENT(HeliInputController)
TR_REGISTER_COMPONENT(PlaneInputController)

namespace {

// Gives the local player's vehicle only if it is a T. On foot the pointer is null and the cast
// keeps it null; a player in a helicopter likewise gives null when T is PlaneController, so a
// panel can't take hold of the wrong kind of craft.
template <class T>
T* LocalVehicle() {
    CharacterMotor* player = CharacterMotor::Local();
    IVehicle* vehicle = player && player->isInCar ? player->myCar.Get() : nullptr;
    return dynamic_cast<T*>(vehicle);
}

// The engine keys press and release the engine buttons; the stick's axes stand in for a
// missing on-screen stick.
template <class Panel>
void ReadKeyboard(Panel& panel) {
    using engine::Input;
    using engine::KeyCode;
    if (!VehicleKeyboard::Drives()) return;
    // With an on-screen stick the axes are left out, as they would overwrite its deflection every
    // frame. Without one they are sent every frame, so letting go of the keys brings the delta
    // back to the axes' rest value.
    if (!panel.myJoystick)
        panel.SetDelta({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
    if (Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::PageUp))
        panel.OnEngineUpBtnDown();
    // For each engine direction the press is handled before the release, so if both fall in one
    // frame the craft is left with 0 and not with a force nobody holds.
    if (Input::GetKeyUp(KeyCode::Q) || Input::GetKeyUp(KeyCode::PageUp)) panel.OnEngineUpBtnUp();
    if (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::PageDown))
        panel.OnEngineDownBtnDown();
    if (Input::GetKeyUp(KeyCode::E) || Input::GetKeyUp(KeyCode::PageDown))
        panel.OnEngineDownBtnUp();
    if (VehicleKeyboard::FireDown()) panel.ShootBtnDown();
    if (VehicleKeyboard::FireUp()) panel.ShootBtnUp();
}

// Serves both panels, which need only share the member names myJoystick and shootBtn. The craft is
// replaced even if one was held, so a panel enabled again drops the vehicle of the last ride.
template <class Panel, class Craft>
void TakeLocalCraft(Panel& panel, engine::Ref<Craft>& craft) {
    craft = LocalVehicle<Craft>();
    // The stick has one listener, so the panel enabled last receives its movements.
    if (JoystickController* stick = panel.myJoystick.Get()) stick->myInputListener = &panel;
    // With no craft the condition is false and the button is hidden, just as for a craft that
    // can't shoot.
    if (engine::Entity* button = panel.shootBtn.Get())
        button->SetActive(craft && craft->Shootable());
}

}  // namespace

// ---- helicopter -----------------------------------------------------------------------------

void HeliInputController::Reflect(engine::TypeBuilder<HeliInputController>& t) {
    // myHeli is not registered, since it is found at run time and not set up with the panel.
    t.Field("myJoystick", &HeliInputController::myJoystick)
        .Field("joystickDelta", &HeliInputController::joystickDelta)
        .Field("shootBtn", &HeliInputController::shootBtn)
        .Method("ShootBtnDown", &HeliInputController::ShootBtnDown)
        .Method("ShootBtnUp", &HeliInputController::ShootBtnUp)
        .Method("OnEngineUpBtnDown", &HeliInputController::OnEngineUpBtnDown)
        .Method("OnEngineUpBtnUp", &HeliInputController::OnEngineUpBtnUp)
        .Method("OnEngineDownBtnDown", &HeliInputController::OnEngineDownBtnDown)
        .Method("OnEngineDownBtnUp", &HeliInputController::OnEngineDownBtnUp);
}

void HeliInputController::OnEnable() {
    TakeLocalCraft(*this, myHeli);
}

void HeliInputController::Update() {
    // Looks again only while the reference is empty, for instance when the panel was enabled
    // before the player was seated. A craft once found is kept until it goes or the panel is
    // enabled again.
    if (!myHeli) myHeli = LocalVehicle<HelicopterController>();
    ReadKeyboard(*this);
}

void HeliInputController::SetDelta(engine::Vec2 delta) {
    // Reached from the stick as its listener and from ReadKeyboard. The delta is stored even while
    // there is no craft to take it.
    joystickDelta = delta;
    if (HelicopterController* heli = myHeli.Get()) heli->SetDelta(delta);
}

void HeliInputController::ShootBtnDown() {
    if (HelicopterController* heli = myHeli.Get()) heli->StartShoot(1);
}

void HeliInputController::ShootBtnUp() {
    if (HelicopterController* heli = myHeli.Get()) heli->StopShooting();
}

void HeliInputController::OnEngineUpBtnDown() {
    // The lift is a held value: 1 is sent once on the press, and the matching release sends 0.
    if (HelicopterController* heli = myHeli.Get()) heli->SetLiftForce(1);
}

void HeliInputController::OnEngineUpBtnUp() {
    if (HelicopterController* heli = myHeli.Get()) heli->SetLiftForce(0);
}

void HeliInputController::OnEngineDownBtnDown() {
    // The same lift with the sign turned, so the last event counts: pressing down while up is held
    // goes from 1 to -1.
    if (HelicopterController* heli = myHeli.Get()) heli->SetLiftForce(-1);
}

void HeliInputController::OnEngineDownBtnUp() {
    if (HelicopterController* heli = myHeli.Get()) heli->SetLiftForce(0);
}

// ---- aeroplane ------------------------------------------------------------------------------

void PlaneInputController::Reflect(engine::TypeBuilder<PlaneInputController>& t) {
    t.Field("myJoystick", &PlaneInputController::myJoystick)
        .Field("joystickDelta", &PlaneInputController::joystickDelta)
        .Field("shootBtn", &PlaneInputController::shootBtn)
        .Method("ShootBtnDown", &PlaneInputController::ShootBtnDown)
        .Method("ShootBtnUp", &PlaneInputController::ShootBtnUp)
        .Method("OnEngineUpBtnDown", &PlaneInputController::OnEngineUpBtnDown)
        .Method("OnEngineUpBtnUp", &PlaneInputController::OnEngineUpBtnUp)
        .Method("OnEngineDownBtnDown", &PlaneInputController::OnEngineDownBtnDown)
        .Method("OnEngineDownBtnUp", &PlaneInputController::OnEngineDownBtnUp);
}

void PlaneInputController::OnEnable() {
    // In this panel myHeli refers to a PlaneController, and the template takes its craft type from
    // that.
    TakeLocalCraft(*this, myHeli);
}

void PlaneInputController::Update() {
    // The same retry as on the helicopter panel, but only an aeroplane is accepted.
    if (!myHeli) myHeli = LocalVehicle<PlaneController>();
    ReadKeyboard(*this);
}

void PlaneInputController::SetDelta(engine::Vec2 delta) {
    joystickDelta = delta;
    // The plane gets the stick's delta unchanged; any turning of it into pitch or roll is left to
    // the plane.
    if (PlaneController* plane = myHeli.Get()) plane->SetDelta(delta);
}

void PlaneInputController::ShootBtnDown() {
    if (PlaneController* plane = myHeli.Get()) plane->StartShoot(1);
}

void PlaneInputController::ShootBtnUp() {
    if (PlaneController* plane = myHeli.Get()) plane->StopShooting();
}

// The flight model winds the throttle up on +1 and down on -1: the up button must open it.
void PlaneInputController::OnEngineUpBtnDown() {
    if (PlaneController* plane = myHeli.Get()) plane->SetAccel(1);
}

void PlaneInputController::OnEngineUpBtnUp() {
    // 0 is neither of the two winding directions, so releasing the button ends the request to open
    // the throttle without asking to close it.
    if (PlaneController* plane = myHeli.Get()) plane->SetAccel(0);
}

void PlaneInputController::OnEngineDownBtnDown() {
    if (PlaneController* plane = myHeli.Get()) plane->SetAccel(-1);
}

void PlaneInputController::OnEngineDownBtnUp() {
    // Both releases send the same 0, so letting go of either button also cancels the other one if
    // it is still held.
    if (PlaneController* plane = myHeli.Get()) plane->SetAccel(0);
}

}  // namespace game
