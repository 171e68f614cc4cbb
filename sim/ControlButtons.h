#pragma once
// The controls a simulated player's hands hold by name: the walking panel's buttons and the
// vehicles' driving keys, and the keyboard's keys by their names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace game {

// A button of the walking panel, named after its handlers without their "On" and "Btn..." parts.
struct ControlButton {
    const char* name;            // "Jump"
    const char* pressHandler;    // "OnJumpBtn"
    const char* releaseHandler;  // "OnJumpBtnUp"; null for a button that acts when tapped
    // A driving control: held as this key of the keyboard, which the vehicles' controls read.
    engine::KeyCode key = engine::KeyCode::None;
};

const std::vector<ControlButton>& ControlButtons();
// The vehicle controls a script presses by name as it does the walking panel's buttons.
const std::vector<ControlButton>& DrivingControls();
const ControlButton* FindControlButton(std::string_view name);
std::string ControlButtonNames();  // "Pointer, Shoot, Jump, ..."
std::optional<engine::KeyCode> ParseKeyName(std::string_view name);

}  // namespace game
