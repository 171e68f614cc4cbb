#pragma once
// A weapon that hits at arm's length instead of firing: boxing gloves, a chainsaw. It is owned,
// selected and shown like a gun; the hit moment is the melee attack clip's event, and only the
// attacker's own client tests the reach and sends the damage.
#include "engine/core/TypeRegistry.h"
#include "weapons/BaseWeaponScript.h"

namespace game {

class BaseMeleeWeapon : public BaseWeaponScript {
    TR_COMPONENT(BaseMeleeWeapon, BaseWeaponScript)
public:
    // The reach test starts this far ahead of the weapon and ends this far ahead of it.
    static constexpr float kReachStart = 0.25f;
    static constexpr float kReach = 2.5f;
    // The three side segments end a little further ahead and this far off the middle.
    static constexpr float kSideReach = 2.51f;
    static constexpr float kSideOffset = 0.3f;

    float damagePerHit = 12;

    static void Reflect(engine::TypeBuilder<BaseMeleeWeapon>& t);

    void OnCreate() override {}
    void Start() override { BaseWeaponScript::Start(); }
    // A melee weapon has no magazine on show and no reload to drop.
    void OnEnable() override {}

    // The swing: up to four short segments ahead; the first one that meets anything ends the
    // test, and a damage receiver it met takes the hit credited to the attacker.
    virtual void ApplyDamege();
};

}  // namespace game
