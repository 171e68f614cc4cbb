/*
 * Translates the motor's state and the firing, reload, jetpack and grenade calls into animator
 * parameters and state changes. Update refreshes the running parameters each frame, while the
 * attack calls move the top layer between attack, reload and idle, sharing triggerHeld_ and the
 * animator's "IsAttack" flag. The weapon manager is looked up when needed and cached, and its
 * WeaponSwitched event keeps "WeaponIndex" in step with the gun. Subscribe is tried at creation
 * and again at Start, and OnDestroy takes the handler off.
 */
#include "character/CharacterAnimation.h"

#include "character/CharacterMotor.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(CharacterAnimation)

namespace {
constexpr const char* kTopLayer = "TopLayer";
constexpr int kJetpackLayer = 1;
}  // namespace

void CharacterAnimation::Reflect(engine::TypeBuilder<CharacterAnimation>& t) {
    t.Field("characterMotor", &CharacterAnimation::characterMotor)
        .Field("animator", &CharacterAnimation::animator)
        .Field("grenade", &CharacterAnimation::grenade)
        .Method("ReloadR", &CharacterAnimation::ReloadR);
}

void CharacterAnimation::OnCreate() {
    if (!characterMotor) characterMotor = GetEntity().GetComponent<CharacterMotor>();
    if (!animator) animator = GetEntity().GetComponentInChildren<engine::Animator>(true);
    Subscribe();
}

void CharacterAnimation::Start() {
    // The weapon manager may have come later than this component; it may also have chosen its
    // gun already.
    Subscribe();
    if (PlayerWeaponManager* manager = WeaponManager()) OnWeaponSwitched(manager->CurrentWeapon);
}

void CharacterAnimation::OnDestroy() {
    // Uses the cached reference, so no new search starts during destruction. The handler captures
    // this component and must not outlive it.
    if (PlayerWeaponManager* manager = weaponManager_.Get())
        manager->WeaponSwitched.Remove(weaponSwitchedToken_);
    weaponSwitchedToken_ = 0;
}

void CharacterAnimation::Subscribe() {
    // A token other than zero means the handler is in place, so a second call cannot add it twice.
    if (weaponSwitchedToken_) return;
    PlayerWeaponManager* manager = WeaponManager();
    if (!manager) return;
    weaponSwitchedToken_ =
        manager->WeaponSwitched.Add(this, [this](BaseWeaponScript* gun) { OnWeaponSwitched(gun); });
}

PlayerWeaponManager* CharacterAnimation::WeaponManager() {
    // The search is repeated on each call until a manager turns up, which covers one that is added
    // late.
    if (!weaponManager_)
        weaponManager_ = GetEntity().GetComponentInChildren<PlayerWeaponManager>(true);
    return weaponManager_.Get();
}

BaseWeaponScript* CharacterAnimation::CurrentWeapon() {
    PlayerWeaponManager* manager = WeaponManager();
    return manager ? manager->CurrentWeapon.Get() : nullptr;
}

// ---- every frame ------------------------------------------------------------------------------

float CharacterAnimation::ActionID() const {
    const CharacterMotor* motor = characterMotor.Get();
    if (!motor) return 0;
    if (motor->IsMine())
        return motor->moveNormalDir.SqrMagnitude() < kStandingStickSqr ? 0.0f : 1.0f;
    // Copies have no stick, so movement is read from the last two received states. A step of 0.08
    // units squares to 0.0064 and stands; 0.15 squares to 0.0225 and runs. Height counts too, so a
    // copy that only rises or falls also gets 1.
    const auto& states = motor->BufferedPositions;
    // One state gives no step, and with an empty list the unsigned size minus 2 would wrap round.
    if (states.size() < 2) return 0;
    engine::Vec3 step = states[states.size() - 1].pos - states[states.size() - 2].pos;
    return step.SqrMagnitude() < kStandingCopyStepSqr ? 0.0f : 1.0f;
}

float CharacterAnimation::RunDir() const {
    const CharacterMotor* motor = characterMotor.Get();
    // Copies receive no stick: they always run forward.
    if (!motor || !motor->IsMine()) return 1;
    // Zero counts as forward, so a purely sideways stick plays the forward run.
    return motor->moveNormalDir.y >= 0 ? 1.0f : -1.0f;
}

void CharacterAnimation::Update() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat("ActionID", ActionID());
    a->SetFloat("RunDir", RunDir());
}

// ---- the upper body's attack ------------------------------------------------------------------

bool CharacterAnimation::InAttackState() const {
    const engine::Animator* a = animator.Get();
    if (!a) return false;
    int top = a->GetLayerIndex(kTopLayer);
    // A negative index means the animator has no such layer, which is treated as no attack.
    if (top < 0) return false;
    // "Attack" itself, or the pose's attack it has handed over to.
    return a->GetCurrentStateInfo(top).name.starts_with("Attack");
}

bool CharacterAnimation::AttackLoops() const {
    const engine::Animator* a = animator.Get();
    if (!a) return false;
    int top = a->GetLayerIndex(kTopLayer);
    return top >= 0 && a->GetCurrentStateInfo(top).loop;
}

void CharacterAnimation::Shoot() {
    // Recorded before the animator is checked, so the trigger state is right even without one.
    triggerHeld_ = true;
    engine::Animator* a = animator.Get();
    if (!a) return;
    // An attack under way runs on, so pressing again never fires faster than its clip.
    if (!InAttackState()) a->Play("TopLayer.Attack");
    // Set even when the clip under way was left running, so the flag holds for the new press too.
    a->SetBool("IsAttack", true);
}

void CharacterAnimation::UnShoot() {
    triggerHeld_ = false;
    BaseWeaponScript* weapon = CurrentWeapon();
    engine::Animator* a = animator.Get();
    if (!weapon || !a) return;
    // Only the flag is dropped here, so the reload clip plays on to its end.
    if (weapon->isReloading) {
        a->SetBool("IsAttack", false);
    } else if (weapon->isLoopShooting && !weapon->hasShootCycle) {
        // A looping attack without a shoot cycle is cut off at once on release, not left for
        // ShootCycleEnded to finish.
        a->Play("TopLayer.Idle");
        a->SetBool("IsAttack", false);
    }
    // Otherwise the attack finishes; its end returns to idle.
}

void CharacterAnimation::ShootCycleEnded() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    // An automatic with a cycle of its own keeps cycling while the trigger is down.
    if (triggerHeld_ && InAttackState() && AttackLoops()) return;
    // Reached when the trigger is up, when the clip does not loop or when the layer has left the
    // attack. A clip that does not loop therefore returns to idle even with the trigger still
    // held.
    a->Play("TopLayer.Idle");
    a->SetBool("IsAttack", false);
}

bool CharacterAnimation::IsInAttackMode() const {
    const engine::Animator* a = animator.Get();
    // Reads the animator's flag and not triggerHeld_, so after a release it can stay true until
    // the running attack ends.
    return a && a->GetBool("IsAttack");
}

void CharacterAnimation::ReloadR() {
    engine::Animator* a = animator.Get();
    BaseWeaponScript* weapon = CurrentWeapon();
    // An attack under way stays flagged through the reload only if the weapon wants to continue
    // afterwards; a flag that is already off is left off. This is settled before StopShooting,
    // while the flag still tells of the attack.
    if (a && weapon && a->GetBool("IsAttack"))
        a->SetBool("IsAttack", weapon->continueSootAfterReload);
    if (weapon) weapon->StopShooting();
    // Played last, and even when no weapon is found.
    if (a) a->Play("TopLayer.Reload");
}

// ---- jumping and the jetpack ------------------------------------------------------------------

void CharacterAnimation::Jump() {
    // The jump has no animation of its own: the legs keep what they do.
}

void CharacterAnimation::OnStartFlyingOnJetpack() {
    const CharacterMotor* motor = characterMotor.Get();
    engine::Animator* a = animator.Get();
    // Copies keep their animation.
    if (!a || !motor || !motor->IsMine()) return;
    a->SetBool("IsInAir", true);
    a->Play("FlyOnJetpack", kJetpackLayer);
}

void CharacterAnimation::OnGround() {
    if (engine::Animator* a = animator.Get()) a->SetBool("IsInAir", false);
}

// ---- the hand grenade -------------------------------------------------------------------------

void CharacterAnimation::ThrowGrenade() {
    if (engine::Animator* a = animator.Get()) a->Play("GrenadeThrow");
    // The grenade appears in the hand even if there is no animator to play the throw.
    if (engine::Entity* g = grenade.Get()) g->SetActive(true);
}

void CharacterAnimation::ThrowGrenadeFinished() {
    // The manager hears of the finished throw before the grenade in the hand is hidden.
    if (PlayerWeaponManager* manager = WeaponManager()) manager->OnPlyerFinishedGrenadeThrow();
    if (engine::Entity* g = grenade.Get()) g->SetActive(false);
}

// The gun passed in is ignored: the index is asked of the manager, so Start may call this with no
// current weapon.
void CharacterAnimation::OnWeaponSwitched(BaseWeaponScript* /*gun*/) {
    engine::Animator* a = animator.Get();
    PlayerWeaponManager* manager = WeaponManager();
    if (a && manager)
        a->SetFloat("WeaponIndex", static_cast<float>(manager->WeaponIndexForAnimator()));
}

}  // namespace game
