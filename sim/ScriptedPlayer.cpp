#include "sim/ScriptedPlayer.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "sim/ScenarioScript.h"
#include "sim/UiControls.h"

namespace game {

TR_REGISTER_COMPONENT(ScriptedPlayer)

void ScriptedPlayer::Reflect(engine::TypeBuilder<ScriptedPlayer>& t) {
    // As the autopilot: after the stick reports, before the input controller reads it.
    t.ExecutionOrder(-250);
}

void ScriptedPlayer::Update() {
    // Until the script takes the stick it leaves it to whoever else plays (an autopilot).
    if (stickTaken_) controls_.ApplyStick();
    for (engine::Vec2 at : lifts_)
        SendTouch(GetWorld(), kScriptFinger, engine::TouchPhase::Ended, at);
    lifts_.clear();
}

void ScriptedPlayer::PressAndLift(engine::Vec2 at) {
    SendTouch(GetWorld(), kScriptFinger, engine::TouchPhase::Began, at);
    lifts_.push_back(at);
}

void ScriptedPlayer::LateUpdate() {
    controls_.ApplyLook();
}

bool ScriptedPlayer::Deliver(const ScriptEvent& event, std::string& refused) {
    switch (event.kind) {
        case ScriptEvent::Kind::Joystick:
            controls_.SetStick(event.value);
            stickTaken_ = true;
            break;
        case ScriptEvent::Kind::Look:
            controls_.Look(event.value);
            break;
        case ScriptEvent::Kind::Press:
            controls_.Press(*event.button);
            break;
        case ScriptEvent::Kind::Release:
            controls_.Release(*event.button);
            break;
        case ScriptEvent::Kind::Key:
            controls_.KeyDown(event.key);
            break;
        case ScriptEvent::Kind::KeyUp:
            controls_.KeyUp(event.key);
            break;
        case ScriptEvent::Kind::Click: {
            std::vector<UiControlInfo> controls = PressableControls(GetWorld());
            const UiControlInfo* control = FindPressable(controls, event.text);
            if (!control) {
                refused = "no control \"" + event.text + "\" shows; the screen shows " +
                          DescribeControls(controls);
                return false;
            }
            PressAndLift(control->centre);
            break;
        }
        case ScriptEvent::Kind::Tap:
            PressAndLift(FromScriptPoint(event.value));
            break;
        case ScriptEvent::Kind::Touch:
            SendTouch(GetWorld(), event.finger, event.phase, FromScriptPoint(event.value));
            break;
        case ScriptEvent::Kind::Type:
            if (engine::InputSystem* input = GetWorld().System<engine::InputSystem>())
                input->QueueText(event.text);
            break;
        case ScriptEvent::Kind::Probe:
        case ScriptEvent::Kind::Screenshot:
            break;
    }
    return true;
}

}  // namespace game
