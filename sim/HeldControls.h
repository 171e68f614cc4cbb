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

#include "engine/math/Vec.h"
#include "sim/ControlButtons.h"

namespace game {

class GameInputController;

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
