/*
 * Polls the engine's input for the vehicle keys at each call and keeps no state of its own.
 */
#include "vehicles/VehicleKeyboard.h"

#include "engine/input/InputSystem.h"

namespace game::VehicleKeyboard {

using engine::Input;
using engine::KeyCode;

bool Drives() {
    return !Input::TouchSupported();
}

bool EmergencyBrakeHeld() {
    return Input::GetKey(KeyCode::Space);
}

// Two keys for one direction do not add up: Q with PageUp gives 1, not 2.
float EngineAxis() {
    float up = Input::GetKey(KeyCode::Q) || Input::GetKey(KeyCode::PageUp) ? 1.0f : 0.0f;
    float down = Input::GetKey(KeyCode::E) || Input::GetKey(KeyCode::PageDown) ? 1.0f : 0.0f;
    return up - down;
}

bool FireDown() {
    return Input::GetKeyDown(KeyCode::LeftControl) || Input::GetKeyDown(KeyCode::Mouse0);
}

bool FireUp() {
    return Input::GetKeyUp(KeyCode::LeftControl) || Input::GetKeyUp(KeyCode::Mouse0);
}

}  // namespace game::VehicleKeyboard
