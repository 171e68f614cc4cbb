#pragma once
// Drives the character's animation state machine from the character's state and from the firing,
// reload, jetpack and grenade calls. Every client animates its own copy: the owner from its
// stick, the other copies from the states they receive and the relayed calls. It sits on the
// character beside its network view, so it hears the weapon's "ReloadR" there.
//
// The state machine's contract (content/anim/controllers/PlayerAnimator.json): parameters
// "ActionID", "RunDir", "WeaponIndex" (floats), "IsAttack", "IsInAir" (bools); states
// "TopLayer.Idle", "TopLayer.Attack", "TopLayer.Reload", "GrenadeThrow" and "FlyOnJetpack" on
// layer 1. "Attack" hands over at once to the attack of the weapon's pose ("Attack<Pose>"),
// chosen by "WeaponIndex": 0 pistol, 1 rifle, 2 minigun, 3 shotgun, 4 melee, 5 launcher,
// 6 sniper (any other index holds its gun like a pistol). The shot events of those clips set
// each weapon's rate of fire.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "weapons/IAttackAnimation.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterMotor;
class PlayerWeaponManager;

class CharacterAnimation : public engine::Component, public IAttackAnimation {
    TR_COMPONENT(CharacterAnimation, engine::Component)
public:
    // Below this squared stick deflection the owner stands.
    static constexpr float kStandingStickSqr = 0.0005f;
    // A copy stands while its two newest states lie closer than 0.1 units (squared here).
    static constexpr float kStandingCopyStepSqr = 0.01f;

    engine::Ref<CharacterMotor> characterMotor;  // found beside it when left empty
    engine::Ref<engine::Animator> animator;      // found under the character when left empty
    engine::Ref<engine::Entity> grenade;         // shown in the hand during a throw; optional

    static void Reflect(engine::TypeBuilder<CharacterAnimation>& t);

    // The upper body's attack and its end.
    void Shoot();
    void UnShoot();
    void ShootCycleEnded();
    bool IsInAttackMode() const override;
    // Remote call "ReloadR", sent by the owner's weapon when a reload starts.
    void ReloadR();

    void Jump();
    void OnStartFlyingOnJetpack();
    void OnGround();
    void ThrowGrenade();
    void ThrowGrenadeFinished();
    void OnWeaponSwitched(BaseWeaponScript* gun);

    // What "ActionID" and "RunDir" get this frame: 0 standing / 1 running, 1 forward / -1 back.
    float ActionID() const;
    float RunDir() const;

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    PlayerWeaponManager* WeaponManager();
    BaseWeaponScript* CurrentWeapon();
    bool InAttackState() const;
    bool AttackLoops() const;
    void Subscribe();

    engine::Ref<PlayerWeaponManager> weaponManager_;
    engine::EventToken weaponSwitchedToken_ = 0;
    // The trigger is down (between Shoot and UnShoot), on every copy.
    bool triggerHeld_ = false;
};

}  // namespace game
