// The character's side of firing, the hand grenade, weapon selection and bodyguards: the owner
// decides, every client shows. What a shot does belongs to the current weapon, how it looks to
// the character's animation.
#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "character/IBodyguard.h"
#include "core/DataModel.h"
#include "core/StatisticsManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/TemplateLibrary.h"
#include "match/GameController.h"
#include "weapons/BaseGrenade.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/WeaponsPoolManager.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

namespace {
using netservice::CallTarget;

// The pool's grenade template, of which the hand grenade is a plain copy; its usual name when
// the scene has no pool.
constexpr const char* kGrenadeTemplate = "Grenade";
// Where a called bodyguard appears: ahead and to the left of the player.
constexpr float kBodyguardAhead = 3;
constexpr float kBodyguardLeft = 2;

// A gun that exists but is switched off, itself or through a parent, must not fire.
bool IsUsable(const BaseWeaponScript* gun) {
    return gun && gun->GetEntity().ActiveInHierarchy();
}
}  // namespace

// ---- the trigger -----------------------------------------------------------------------------

void CharacterMotor::StartShoot(float /*holdStrength*/) {
    if (isNowShooting) return;
    if (BaseWeaponScript* gun = CurrentWeapon(); gun && gun->isReloading) return;
    GameController* controller = GameController::instance;
    bool thirdPerson = !controller || controller->cameraMode == CameraMode::TPS;
    if (thirdPerson) {
        if (isInRotatingState) {
            // Pressed again while a shot waits for the turn: it is held once more.
            if (shotAfterTurn_ != ShotAfterTurn::None) shotAfterTurn_ = ShotAfterTurn::Held;
            return;
        }
        // Face the aim first; the shot follows when the turn ends.
        if (HorizontalDeltaAngleToTarget() > 1.0f) {
            shotAfterTurn_ = ShotAfterTurn::Held;
            StartTurn([this] { ShootAfterTurn(); });
            return;
        }
    }
    BeginShooting();
}

void CharacterMotor::ShootAfterTurn() {
    ShotAfterTurn shot = std::exchange(shotAfterTurn_, ShotAfterTurn::None);
    if (shot == ShotAfterTurn::None || isNowShooting) return;
    BeginShooting();
    // Let go during the turn: the tap fires what a tap fires, and the trigger is up again.
    if (shot == ShotAfterTurn::Released) StopShooting();
}

void CharacterMotor::BeginShooting() {
    isNowShooting = true;
    if (!IsMine()) return;
    StartShootRPC();
    Send("StartShootRPC", CallTarget::Others());
}

void CharacterMotor::StopShooting() {
    if (!IsMine()) return;
    if (shotAfterTurn_ == ShotAfterTurn::Held) shotAfterTurn_ = ShotAfterTurn::Released;
    StopShootingRPC();
    Send("StopShootingRPC", CallTarget::Others());
}

void CharacterMotor::StartShootRPC() {
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->StartShooting();
    if (CharacterAnimation* animation = characterAnimation.Get()) animation->Shoot();
}

void CharacterMotor::StopShootingRPC() {
    isNowShooting = false;
    if (CharacterAnimation* animation = characterAnimation.Get()) animation->UnShoot();
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->StopShooting();
}

// ---- shots -----------------------------------------------------------------------------------

void CharacterMotor::PushBullet() {
    BaseWeaponScript* gun = CurrentWeapon();
    if (IsUsable(gun)) gun->PushBullet();
}

void CharacterMotor::ApplyMeleeAttack() {
    PlayerWeaponManager* manager = playerWeaponManager.Get();
    // The attack goes through the manager, but the gun in hand still has to be active; a missing
    // gun fails the same test.
    if (manager && IsUsable(CurrentWeapon())) manager->ApplyMeleeAttack();
}

void CharacterMotor::PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                      float timeSinceGameStart) {
    // Goes to All, this client included, so the shooter's own shot also arrives through
    // PushBulletRPC and takes the same path as on the copies.
    Send("PushBulletRPC", CallTarget::All(), {pos, rot, timeSinceGameStart});
}

void CharacterMotor::ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                       float strength) {
    Send("ThrowBulletRPC", CallTarget::All(), {pos, rot, strength});
}

void CharacterMotor::PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                   float timeSinceGameStart) {
    // Each client fires the gun its own copy holds when the call arrives; the message names no
    // weapon.
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->ShootFromRPC(pos, rot, timeSinceGameStart);
}

void CharacterMotor::ThrowBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                    float strength) {
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->ThrowFromRPC(pos, rot, strength);
}

// ---- the hand grenade ------------------------------------------------------------------------

void CharacterMotor::ThrowGrenade() {
    // No callback is given: the throw starts at once and does not wait for the turn.
    StartTurn();
    Send("ThrowGrenadeRPC", CallTarget::All());
}

void CharacterMotor::ThrowGrenadeRPC() {
    // The throw shows the grenade in the hand.
    if (CharacterAnimation* animation = characterAnimation.Get()) animation->ThrowGrenade();
    PlayerWeaponManager* manager = playerWeaponManager.Get();
    // Skipped with empty hands; the throw animation above does not depend on a weapon.
    if (manager && manager->CurrentWeapon) manager->OnPlyerThrowGrenade();
}

void CharacterMotor::ThrowGrenadeAnimEvent() {
    // Every client plays the throw, but only the owner may send the release. With four clients
    // each sending to All, every client would get four grenades instead of one.
    if (!IsMine()) return;
    // Without a hand pivot the grenade leaves from the character's own position and facing.
    const engine::Transform& hand = grenagePivot ? *grenagePivot.Get() : GetTransform();
    // Position and direction are read from the owner's hand and sent along, since the animated
    // hands on other clients need not be in the same pose.
    Send("ThrowGrenadeEvR", CallTarget::All(), {hand.Position(), hand.Forward()});
}

void CharacterMotor::ThrowGrenadeEvR(const engine::Vec3& pos, const engine::Vec3& dir) {
    engine::World& world = GetWorld();
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    std::string name = pool && !pool->grenadePrefab.Empty() ? pool->grenadePrefab.Name()
                                                            : std::string(kGrenadeTemplate);
    if (!world.Templates().Exists(name)) {
        engine::Log::Info(engine::Format("Hand grenade of {0}: no \"{1}\" template",
                                         GetEntity().name, name));
        return;
    }
    engine::InstantiateParams params;
    params.position = pos;
    // A zero direction cannot be turned into a rotation, so the grenade then takes the character's
    // facing.
    params.rotation = dir.SqrMagnitude() > 0 ? engine::Quat::LookRotation(dir)
                                              : GetTransform().Rotation();
    // Every client throws its own copy from the same pose; nothing of it is streamed.
    engine::Entity* grenade = world.InstantiateTemplate(name, params);
    BaseGrenade* thrown = grenade ? grenade->GetComponent<BaseGrenade>() : nullptr;
    if (!thrown) return;
    // The damage is credited to this player.
    thrown->parentNetworkView = View();
    // The credit is set before the throw, so the grenade has its thrower by the time it moves.
    thrown->Throw(kHandGrenadeStrength);
}

// ---- weapons ---------------------------------------------------------------------------------

void CharacterMotor::SelectNextWeapon(int sign) {
    if (PlayerWeaponManager* manager = playerWeaponManager.Get()) manager->SelectNextWeapon(sign);
}

void CharacterMotor::SelectWeapon(const std::string& weaponId) {
    if (PlayerWeaponManager* manager = playerWeaponManager.Get())
        manager->SelectWeaponById(weaponId);
}

// ---- bodyguards ------------------------------------------------------------------------------

void CharacterMotor::CallBodyguard(const std::string& guardId) {
    DataModel* catalogue = DataModel::instance;
    std::string name = catalogue ? catalogue->BodyguardPrefabName(guardId) : std::string();
    if (name.empty()) {
        engine::Log::Info(engine::Format("No bodyguard \"{0}\" to call", guardId));
        return;
    }
    const engine::Transform& me = GetTransform();
    engine::Vec3 place =
        me.Position() + me.Forward() * kBodyguardAhead - me.Right() * kBodyguardLeft;
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* guard = net ? net->Instantiate(name, place, me.Rotation(), 0) : nullptr;
    if (!guard) return;
    myBodyguard = &guard->GetEntity();
    if (auto* bodyguard = guard->GetEntity().GetComponent<IBodyguard>()) bodyguard->SetOwner(this);
    engine::Log::Info(engine::Format("Bodyguard {0} called by {1}", name, GetEntity().name));
}

void CharacterMotor::DestroyCurrentBodyguard() {
    engine::Entity* guard = myBodyguard.Get();
    if (!guard) return;
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* view = guard->GetComponent<engine::NetworkView>();
    // Removed through the network service, as it was created. The reference below is dropped even
    // when the service or the view is missing.
    if (net && view) net->Destroy(view);
    myBodyguard = nullptr;
}

// ---- experience ------------------------------------------------------------------------------

void CharacterMotor::AddExp(int exp) {
    // The call may reach any copy of the character, but only the owner's client adds to its
    // statistics.
    if (IsMine()) StatisticsManager::AddExp(exp);
}

}  // namespace game
