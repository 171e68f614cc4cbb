/*
 * Relays animation events to the character that owns the model. Each handler resolves its target
 * at the moment of the event, through the cached motor, and passes the call on to the motor, to
 * the animation component beside it or to the weapon currently held. When a link in that chain is
 * absent, the event is dropped silently.
 */
#include "character/AnimationsEventsHandler.h"

#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(AnimationsEventsHandler)

void AnimationsEventsHandler::Reflect(engine::TypeBuilder<AnimationsEventsHandler>& t) {
    t.Field("characterMotor", &AnimationsEventsHandler::characterMotor)
        .Method("ShootEvent", &AnimationsEventsHandler::ShootEvent)
        .Method("MeleeAttackEvent", &AnimationsEventsHandler::MeleeAttackEvent)
        .Method("ShootCycleEnded", &AnimationsEventsHandler::ShootCycleEnded)
        .Method("OnReloadFinished", &AnimationsEventsHandler::OnReloadFinished)
        .Method("ThrowGrenadeAnimEvent", &AnimationsEventsHandler::ThrowGrenadeAnimEvent)
        .Method("ThrowGrenadeFinished", &AnimationsEventsHandler::ThrowGrenadeFinished);
}

void AnimationsEventsHandler::OnCreate() {
    if (!characterMotor) characterMotor = GetEntity().GetComponentInParent<CharacterMotor>(true);
}

// Repeats the parent search while the reference is empty, so an event still finds its motor if
// OnCreate ran before there was one to find.
CharacterMotor* AnimationsEventsHandler::Motor() {
    if (!characterMotor) characterMotor = GetEntity().GetComponentInParent<CharacterMotor>(true);
    return characterMotor.Get();
}

// Looks on the motor's entity rather than this one, and fetches the component anew on each call,
// so nothing here goes stale.
CharacterAnimation* AnimationsEventsHandler::Animation() {
    CharacterMotor* motor = Motor();
    return motor ? motor->GetEntity().GetComponent<CharacterAnimation>() : nullptr;
}

void AnimationsEventsHandler::ShootEvent() {
    if (CharacterMotor* motor = Motor()) motor->PushBullet();
}

void AnimationsEventsHandler::MeleeAttackEvent() {
    if (CharacterMotor* motor = Motor()) motor->ApplyMeleeAttack();
}

void AnimationsEventsHandler::ShootCycleEnded() {
    if (CharacterAnimation* animation = Animation()) animation->ShootCycleEnded();
}

void AnimationsEventsHandler::OnReloadFinished() {
    CharacterMotor* motor = Motor();
    PlayerWeaponManager* manager =
        motor ? motor->GetEntity().GetComponentInChildren<PlayerWeaponManager>(true) : nullptr;
    // The weapon is read when the event fires, so after a switch in mid-reload the call goes to
    // the newly current weapon, not the one that began reloading.
    if (BaseWeaponScript* weapon = manager ? manager->CurrentWeapon.Get() : nullptr)
        weapon->OnReloadFinished();
}

void AnimationsEventsHandler::ThrowGrenadeAnimEvent() {
    if (CharacterMotor* motor = Motor()) motor->ThrowGrenadeAnimEvent();
}

void AnimationsEventsHandler::ThrowGrenadeFinished() {
    if (CharacterAnimation* animation = Animation()) animation->ThrowGrenadeFinished();
}

}  // namespace game
