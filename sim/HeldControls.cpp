#include "sim/HeldControls.h"

#include <algorithm>

#include "character/GameInputController.h"
#include "engine/core/Enums.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace game {

const std::vector<ControlButton>& ControlButtons() {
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
    if (!key || *key == engine::KeyCode::None) return std::nullopt;
    return key;
}

GameInputController* HeldControls::Controller() {
    return GameInputController::instance.Get();
}

void HeldControls::Record(ControlAction::Kind kind, engine::Vec2 value, std::string name) {
    if (onAction) onAction(ControlAction{kind, value, std::move(name)});
}

void HeldControls::ApplyStick() {
    // The stick itself reports first each frame (nothing, without a thumb on it): the hands'
    // push comes after it, as a thumb's would.
    if (GameInputController* controller = Controller()) controller->SetDelta(stick_);
}

void HeldControls::ApplyLook() {
    if (look_ == engine::Vec2{}) return;
    if (GameInputController* controller = Controller()) controller->mouseDelta = look_;
    look_ = {};
}

void HeldControls::SetStick(engine::Vec2 value) {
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
    std::vector<std::string> buttons = heldButtons_;
    for (auto name = buttons.rbegin(); name != buttons.rend(); ++name)
        if (const ControlButton* button = FindControlButton(*name)) Release(*button);
    heldButtons_.clear();
    std::vector<engine::KeyCode> keys = heldKeys_;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) KeyUp(*key);
    look_ = {};
    stick_ = {};
    ApplyStick();
    // The controller lets go of what it holds itself: the jetpack, the look finger, the stick.
    if (GameInputController* controller = Controller()) controller->StopAll();
}

}  // namespace game
