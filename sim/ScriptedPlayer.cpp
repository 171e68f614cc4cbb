/*
 * Turns the events of a scenario script into input for one client. Deliver takes each event:
 * stick, look, button and key events only change the state held in controls_, which Update and
 * LateUpdate then apply, while touches and typed text go straight to the input queue. Clicks and
 * taps queue their press at once and leave a point in lifts_, from which the next Update queues
 * the lift. Weapon, bodyguard and teleport events bypass the controls and act on the local
 * character; without one they log a line and do nothing.
 */
#include "sim/ScriptedPlayer.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "sim/ScenarioScript.h"
#include "sim/UiControls.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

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
    // Emptied so that each press is lifted once, at the very point where it began.
    lifts_.clear();
}

void ScriptedPlayer::PressAndLift(engine::Vec2 at) {
    SendTouch(GetWorld(), kScriptFinger, engine::TouchPhase::Began, at);
    lifts_.push_back(at);
}

void ScriptedPlayer::LateUpdate() {
    controls_.ApplyLook();
}

// Returns false only for a click that finds its control missing, and fills `refused` only then. A
// weapon, bodyguard or teleport event that comes before there is a character still counts as
// delivered.
bool ScriptedPlayer::Deliver(const ScriptEvent& event, std::string& refused) {
    switch (event.kind) {
        case ScriptEvent::Kind::Joystick:
            controls_.SetStick(event.value);
            // Nothing in this class clears the flag, so a stick event with a zero value still
            // keeps the stick in the script's hands.
            stickTaken_ = true;
            break;
        case ScriptEvent::Kind::Look:
            controls_.Look(event.value);
            break;
        case ScriptEvent::Kind::Press:
            // A press or release event must carry a button, as it is dereferenced without a check.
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
        case ScriptEvent::Kind::Weapon:
            TakeWeapon(event.weapon);
            break;
        case ScriptEvent::Kind::Bodyguard:
            CallBodyguard(event.bodyguard);
            break;
        case ScriptEvent::Kind::Teleport:
            if (CharacterMotor* me = CharacterMotor::Local()) {
                me->Teleport(event.position, event.yaw);
            } else {
                engine::Log::Info("ScriptedPlayer: no character to teleport yet");
            }
            break;
        case ScriptEvent::Kind::Click: {
            // The list has to outlive `control`, which points into it.
            std::vector<UiControlInfo> controls = PressableControls(GetWorld());
            const UiControlInfo* control = FindPressable(controls, event.text);
            if (!control) {
                refused = "no control \"" + event.text + "\" shows; the screen shows " +
                          DescribeControls(controls);
                return false;
            }
            // The centre is already in bottom-left interface pixels, so it must not go through
            // FromScriptPoint as the points of taps and touches do.
            PressAndLift(control->centre);
            break;
        }
        case ScriptEvent::Kind::Tap:
            PressAndLift(FromScriptPoint(event.value));
            break;
        case ScriptEvent::Kind::Touch:
            // One phase of one finger goes out here and nothing is put in lifts_, so the script
            // has to send the ending phase itself.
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

void ScriptedPlayer::TakeWeapon(const std::string& shopId) {
    CharacterMotor* me = CharacterMotor::Local();
    PlayerWeaponManager* weapons = me ? me->playerWeaponManager.Get() : nullptr;
    if (!weapons) {
        engine::Log::Info("ScriptedPlayer: no character to arm yet");
        return;
    }
    // A scripted run may try any weapon: one it lacks it gets for the run, as from a pickup.
    bool owned = false;
    for (const auto& gun : weapons->ActiveGuns) owned = owned || (gun && gun->ID() == shopId);
    if (!owned) weapons->PickupThisGun(shopId);
    // Selection comes last, so that a weapon just picked up is there to be selected.
    me->SelectWeapon(shopId);
}

void ScriptedPlayer::CallBodyguard(const std::string& shopId) {
    CharacterMotor* me = CharacterMotor::Local();
    if (!me) {
        engine::Log::Info("ScriptedPlayer: no character to call a bodyguard for yet");
        return;
    }
    // An empty id means dismissal. It is handled before the check for a bodyguard already out,
    // which would otherwise return first and leave that one standing.
    if (shopId.empty()) {
        me->DestroyCurrentBodyguard();
        return;
    }
    // One at a time, as the panel keeps its list shut while a bodyguard is out.
    if (engine::Entity* out = me->MyBodyguard()) {
        engine::Log::Info("ScriptedPlayer: bodyguard " + out->name + " is out already");
        return;
    }
    me->CallBodyguard(shopId);
}

}  // namespace game
