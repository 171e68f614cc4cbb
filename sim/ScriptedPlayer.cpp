#include "sim/ScriptedPlayer.h"

#include "sim/ScenarioScript.h"

namespace game {

TR_REGISTER_COMPONENT(ScriptedPlayer)

void ScriptedPlayer::Reflect(engine::TypeBuilder<ScriptedPlayer>& t) {
    // As the autopilot: after the stick reports, before the input controller reads it.
    t.ExecutionOrder(-250);
}

void ScriptedPlayer::Update() {
    // Until the script takes the stick it leaves it to whoever else plays (an autopilot).
    if (stickTaken_) controls_.ApplyStick();
}

void ScriptedPlayer::LateUpdate() {
    controls_.ApplyLook();
}

void ScriptedPlayer::Deliver(const ScriptEvent& event) {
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
        case ScriptEvent::Kind::Probe:
            break;
    }
}

}  // namespace game
