#pragma once
// The keys that drive every vehicle on a device without a touch screen: W/S/A/D or the arrows
// through the input axes, Space for the emergency brake, Q/E or PageUp/PageDown for an
// aircraft's engine, Left Control or the left mouse button to fire.
namespace game::VehicleKeyboard {

// No touch screen: the keyboard drives.
bool Drives();
bool EmergencyBrakeHeld();
// +1 while the engine-up key is held, -1 for engine down, 0 for neither or both.
float EngineAxis();
bool FireDown();
bool FireUp();

}  // namespace game::VehicleKeyboard
