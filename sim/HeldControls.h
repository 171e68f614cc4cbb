#pragma once
// The walking panel's controls as a simulated player's hands hold them: the stick pushed to a
// value, the look finger's drag of the frame, buttons pressed by their handler names on the
// input controller and keys of the keyboard. Everything reaches the character through the input
// controller, as a person's touches do; without a controller a press goes nowhere.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"

namespace game {

class GameInputController;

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

// One thing the hands did, so runs can be logged and compared.
struct ControlAction {
    enum class Kind { Stick, Look, Press, Release, KeyDown, KeyUp, LetGo };
    Kind kind = Kind::Stick;
    engine::Vec2 value;  // stick or look
    std::string name;    // button or key
    bool operator==(const ControlAction&) const = default;
};

class HeldControls {
public:
    // Every frame after the stick has reported and before the input controller reads it.
    void ApplyStick();
    // Every frame after the input controller has measured the look finger, before the cameras
    // read it.
    void ApplyLook();

    void SetStick(engine::Vec2 value);
    engine::Vec2 Stick() const { return stick_; }
    // Adds pixels to this frame's drag of the look finger.
    void Look(engine::Vec2 pixels);
    void Press(const ControlButton& button);
    void Release(const ControlButton& button);
    bool IsHeld(std::string_view button) const;
    // Keys reach the game through the keyboard at the start of the next frame.
    void KeyDown(engine::KeyCode key);
    void KeyUp(engine::KeyCode key);
    // The stick centres, every held button and key comes up and the look finger stops.
    void LetGoOfEverything();

    std::function<void(const ControlAction&)> onAction;

private:
    static GameInputController* Controller();
    void Record(ControlAction::Kind kind, engine::Vec2 value = {}, std::string name = {});

    engine::Vec2 stick_;
    engine::Vec2 look_;
    std::vector<std::string> heldButtons_;
    std::vector<engine::KeyCode> heldKeys_;
};

}  // namespace game
