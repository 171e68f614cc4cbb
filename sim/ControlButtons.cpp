/*
 * Holds the tables that tie control names to what they trigger: a pair of press and release
 * messages, or a key for the driving controls. Lookup by name and the printed list of names both
 * go through the two tables, so a new entry is found and listed without further changes.
 */
#include "sim/ControlButtons.h"

#include "engine/core/Enums.h"

namespace game {

const std::vector<ControlButton>& ControlButtons() {
    // Built on the first call and kept until the program ends, so the pointers FindControlButton
    // hands out stay valid. A null release message marks a button that acts on the press alone.
    static const std::vector<ControlButton> buttons{
        {"Pointer", "OnPointerDown", "OnPointerUp"},  // the free screen area that looks around
        {"Shoot", "ShootBtnDown", "ShootBtnUp"},
        {"Jump", "OnJumpBtn", "OnJumpBtnUp"},
        {"GrenadeThrow", "GrenadeThrowBtnClick", nullptr},
        {"EnterSniperMode", "EnterSniperModeBtnClick", nullptr},
        {"ToggleCameras", "OnToggleCamerasBtnTap", nullptr},
        {"EnterCar", "EnterCarBtnClick", nullptr},
        {"LeaveCar", "LeaveCarBtnClick", nullptr},
    };
    return buttons;
}

const std::vector<ControlButton>& DrivingControls() {
    // Entries with two null messages work through their key; GetIn sends the same message as
    // EnterCar above.
    static const std::vector<ControlButton> controls{
        {"GetIn", "EnterCarBtnClick", nullptr},
        // Driving, flying and riding, through the keys the vehicles' controls read.
        {"Accel", nullptr, nullptr, engine::KeyCode::W},
        {"Brake", nullptr, nullptr, engine::KeyCode::S},
        {"Left", nullptr, nullptr, engine::KeyCode::A},
        {"Right", nullptr, nullptr, engine::KeyCode::D},
        {"EmergencyBrake", nullptr, nullptr, engine::KeyCode::Space},
        {"EngineUp", nullptr, nullptr, engine::KeyCode::Q},
        {"EngineDown", nullptr, nullptr, engine::KeyCode::E},
        {"Fire", nullptr, nullptr, engine::KeyCode::LeftControl},
    };
    return controls;
}

// Names must match exactly, including case. The on-foot table is searched first and would win if a
// name stood in both; an unknown name gives null.
const ControlButton* FindControlButton(std::string_view name) {
    for (const ControlButton& button : ControlButtons())
        if (name == button.name) return &button;
    for (const ControlButton& button : DrivingControls())
        if (name == button.name) return &button;
    return nullptr;
}

std::string ControlButtonNames() {
    std::string names;
    for (const auto* list : {&ControlButtons(), &DrivingControls()})
        for (const ControlButton& button : *list) {
            if (!names.empty()) names += ", ";
            names += button.name;
        }
    return names;
}

std::optional<engine::KeyCode> ParseKeyName(std::string_view name) {
    auto key = engine::ParseEnum<engine::KeyCode>(std::string(name));
    // None is a valid enum name but no key to press, so it is refused just like an unknown name.
    if (!key || *key == engine::KeyCode::None) return std::nullopt;
    return key;
}

}  // namespace game
