#include "sim/ScriptedPlayer.h"

#include "character/CharacterMotor.h"
#include "engine/core/Log.h"
#include "sim/ScenarioScript.h"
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
        case ScriptEvent::Kind::Weapon:
            TakeWeapon(event.weapon);
            break;
        case ScriptEvent::Kind::Teleport:
            if (CharacterMotor* me = CharacterMotor::Local()) {
                me->Teleport(event.position, event.yaw);
            } else {
                engine::Log::Info("ScriptedPlayer: no character to teleport yet");
            }
            break;
        case ScriptEvent::Kind::Probe:
            break;
    }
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
    me->SelectWeapon(shopId);
}

}  // namespace game
