#include "sim/HeldControls.h"

#include <algorithm>

#include "character/GameInputController.h"
#include "engine/core/Enums.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace game {

GameInputController* HeldControls::Controller() {
    return GameInputController::instance.Get();
}

void HeldControls::Record(ControlAction::Kind kind, engine::Vec2 value, std::string name) {
    // Calling an empty std::function throws, so the listener is optional only because of this
    // test.
    if (onAction) onAction(ControlAction{kind, value, std::move(name)});
}

void HeldControls::ApplyStick() {
    // The stick itself reports first each frame (nothing, without a thumb on it): the hands'
    // push comes after it, as a thumb's would.
    if (GameInputController* controller = Controller()) controller->SetDelta(stick_);
}

void HeldControls::ApplyLook() {
    // With no drag pending, the mouseDelta the controller measured itself is left alone.
    if (look_ == engine::Vec2{}) return;
    if (GameInputController* controller = Controller()) controller->mouseDelta = look_;
    // A drag lasts one frame: looks of (3, 0) and (2, 1) are delivered once as (5, 1). It is
    // cleared even without a controller, so drags don't pile up until one appears.
    look_ = {};
}

void HeldControls::SetStick(engine::Vec2 value) {
    // Clamping comes before the comparison, so going from (1, 0) to (1.5, 0) is no change and
    // records nothing.
    value = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
    if (value == stick_) return;
    stick_ = value;
    Record(ControlAction::Kind::Stick, value);
}

void HeldControls::Look(engine::Vec2 pixels) {
    if (pixels == engine::Vec2{}) return;
    look_ += pixels;
    Record(ControlAction::Kind::Look, pixels);
}

void HeldControls::Press(const ControlButton& button) {
    if (button.key != engine::KeyCode::None) {
        KeyDown(button.key);
        return;
    }
    Record(ControlAction::Kind::Press, {}, button.name);
    if (button.releaseHandler && !IsHeld(button.name)) heldButtons_.push_back(button.name);
    GameInputController* controller = Controller();
    if (!controller) return;
    std::string error;
    if (!controller->CallMethod(button.pressHandler, {}, &error))
        engine::Log::Error("HeldControls: " + error);
}

void HeldControls::Release(const ControlButton& button) {
    if (button.key != engine::KeyCode::None) {
        KeyUp(button.key);
        return;
    }
    auto held = std::find(heldButtons_.begin(), heldButtons_.end(), button.name);
    if (held != heldButtons_.end()) heldButtons_.erase(held);
    Record(ControlAction::Kind::Release, {}, button.name);
    // A tapped button has nothing to let go of.
    if (!button.releaseHandler) return;
    GameInputController* controller = Controller();
    if (!controller) return;
    std::string error;
    if (!controller->CallMethod(button.releaseHandler, {}, &error))
        engine::Log::Error("HeldControls: " + error);
}

bool HeldControls::IsHeld(std::string_view button) const {
    return std::find(heldButtons_.begin(), heldButtons_.end(), button) != heldButtons_.end();
}

void HeldControls::KeyDown(engine::KeyCode key) {
    Record(ControlAction::Kind::KeyDown, {}, engine::EnumName(key));
    // A repeated key down is queued again but listed once, so a single KeyUp takes the key off the
    // list.
    if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end())
        heldKeys_.push_back(key);
    if (engine::InputSystem* input = engine::Input::Get()) input->QueueKey(key, true);
}

void HeldControls::KeyUp(engine::KeyCode key) {
    Record(ControlAction::Kind::KeyUp, {}, engine::EnumName(key));
    engine::InputSystem* input = engine::Input::Get();
    auto held = std::find(heldKeys_.begin(), heldKeys_.end(), key);
    if (held != heldKeys_.end()) {
        heldKeys_.erase(held);
    } else if (input) {
        // A key can only come up after it went down: a lone release is a whole tap, the press
        // in one frame and the release in the next.
        input->QueueKey(key, true);
    }
    if (input) input->QueueKey(key, false);
}

void HeldControls::LetGoOfEverything() {
    Record(ControlAction::Kind::LetGo);
    // Release erases from heldButtons_, so the loop walks a copy. It goes backwards: with Shoot
    // pressed before Jump, Jump comes up first.
    std::vector<std::string> buttons = heldButtons_;
    for (auto name = buttons.rbegin(); name != buttons.rend(); ++name)
        if (const ControlButton* button = FindControlButton(*name)) Release(*button);
    heldButtons_.clear();
    // KeyUp erases from heldKeys_ in the same way, and that leaves the list empty at the end.
    std::vector<engine::KeyCode> keys = heldKeys_;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) KeyUp(*key);
    // A drag not yet delivered is dropped. The stick is zeroed directly rather than through
    // SetStick, so no Stick action follows the LetGo one, and ApplyStick sends the zero now
    // instead of at the next frame.
    look_ = {};
    stick_ = {};
    ApplyStick();
    // The controller lets go of what it holds itself: the jetpack, the look finger, the stick.
    if (GameInputController* controller = Controller()) controller->StopAll();
}

}  // namespace game
