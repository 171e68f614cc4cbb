#include "character/CharacterMotor.h"

#include <algorithm>

#include "character/CharacterAnimation.h"
#include "character/IVehicle.h"
#include "character/JetPack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "menu/PlayerClothingManager.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(CharacterMotor)

void PlayerInfo::Reflect(engine::RecordBuilder<PlayerInfo>& t) {
    t.Field("name", &PlayerInfo::name)
        .Field("hitPoints", &PlayerInfo::hitPoints)
        .Field("max_hp", &PlayerInfo::max_hp);
}

void BonusSounds::Reflect(engine::RecordBuilder<BonusSounds>& t) {
    t.Field("lifeHeart", &BonusSounds::lifeHeart).Field("ammo", &BonusSounds::ammo);
}

namespace {
// Rising this fast this long after leaving the ground re-arms the jump (a hop onto a ledge).
constexpr float kRejumpSpeed = 2.0f;
constexpr float kRejumpAirTime = 0.2f;
constexpr float kLandingAirTime = 0.1f;
// Downward speed a grounded character keeps, so that every move still touches the ground.
constexpr float kGroundedFallSpeed = -1.0f;
// Height above the character's position, used both for the start of the sight ray and for the
// point it aims at.
constexpr float kSightHeight = 1.0f;
// Starting slightly above the character's position keeps ground at exactly that height from being
// missed.
constexpr float kShadowProbeAbove = 0.1f;
constexpr float kShadowProbeBelow = 10.0f;
// Lying exactly in the ground's plane, the shadow would flicker against it.
constexpr float kShadowLift = 0.02f;
}  // namespace

void CharacterMotor::Reflect(engine::TypeBuilder<CharacterMotor>& t) {
    // Send names its method by text, so the strings registered below have to match the ones
    // callers pass.
    t.Field("moveNormalDir", &CharacterMotor::moveNormalDir)
        .Field("vertVelocity", &CharacterMotor::vertVelocity)
        .Field("characterController", &CharacterMotor::characterController)
        .Field("gravity", &CharacterMotor::gravity)
        .Field("currentSpeed", &CharacterMotor::currentSpeed)
        .Field("jumpSpeed", &CharacterMotor::jumpSpeed)
        .Field("MAX_NEGATIVE_SPEED_VALUE", &CharacterMotor::MAX_NEGATIVE_SPEED_VALUE)
        .Field("shadowPlane", &CharacterMotor::shadowPlane)
        .Field("timeInAir", &CharacterMotor::timeInAir)
        .Field("Arms", &CharacterMotor::Arms)
        .Field("bodyContainer", &CharacterMotor::bodyContainer)
        .Field("FPSCameraPosition", &CharacterMotor::FPSCameraPosition)
        .Field("isJetFlying", &CharacterMotor::isJetFlying)
        .Field("isNowShooting", &CharacterMotor::isNowShooting)
        .Field("myJetPack", &CharacterMotor::myJetPack)
        .Field("TargetAndLookPoint", &CharacterMotor::TargetAndLookPoint)
        .Field("isInRotatingState", &CharacterMotor::isInRotatingState)
        .Field("prevVelocityX", &CharacterMotor::prevVelocityX)
        .Field("prevVelocityY", &CharacterMotor::prevVelocityY)
        .Field("shadowPlaneLayers", &CharacterMotor::shadowPlaneLayers)
        .Field("lastAtGunPointTime", &CharacterMotor::lastAtGunPointTime)
        .Field("FragsCount", &CharacterMotor::FragsCount)
        .Field("lastKillerId", &CharacterMotor::lastKillerId)
        .Field("bonusSounds", &CharacterMotor::bonusSounds)
        .Field("BonusAudioSource", &CharacterMotor::BonusAudioSource)
        .Field("hudPivot", &CharacterMotor::hudPivot)
        .Field("playerInfo", &CharacterMotor::playerInfo)
        .Field("playerWeaponManager", &CharacterMotor::playerWeaponManager)
        .Field("characterAnimation", &CharacterMotor::characterAnimation)
        .Field("playerClothingManager", &CharacterMotor::playerClothingManager)
        .Field("isInPauseMode", &CharacterMotor::isInPauseMode)
        .Field("myTeam", &CharacterMotor::myTeam)
        .Field("lastDamagedMeViewId", &CharacterMotor::lastDamagedMeViewId)
        .Field("survivalScore", &CharacterMotor::survivalScore)
        .Field("mySittingCarViewId", &CharacterMotor::mySittingCarViewId)
        .Field("isInCar", &CharacterMotor::isInCar)
        .Field("ghostPrefab", &CharacterMotor::ghostPrefab)
        .Field("myBodyguard", &CharacterMotor::myBodyguard)
        .Field("recivedPlayerPos", &CharacterMotor::recivedPlayerPos)
        .Field("recivedYRot", &CharacterMotor::recivedYRot)
        .Field("armsAngX", &CharacterMotor::armsAngX)
        .Field("grenagePivot", &CharacterMotor::grenagePivot)
        .Method("Jump", &CharacterMotor::Jump)
        .Method("OnJetFlyR", &CharacterMotor::OnJetFlyR)
        .Method("OnJetStopR", &CharacterMotor::OnJetStopR)
        .Method("StartShootRPC", &CharacterMotor::StartShootRPC)
        .Method("StopShootingRPC", &CharacterMotor::StopShootingRPC)
        .Method("ThrowGrenadeRPC", &CharacterMotor::ThrowGrenadeRPC)
        .Method("PushBulletRPC", &CharacterMotor::PushBulletRPC)
        .Method("ThrowBulletRPC", &CharacterMotor::ThrowBulletRPC)
        .Method("ThrowGrenadeEvR", &CharacterMotor::ThrowGrenadeEvR)
        .Method("DamageR", &CharacterMotor::DamageR)
        .Method("UpdateHP", &CharacterMotor::UpdateHP)
        .Method("UpdStOnNew", &CharacterMotor::UpdStOnNew)
        .Method("UpdateFragsCountRPC", &CharacterMotor::UpdateFragsCountRPC)
        .Method("RespawnRPC", &CharacterMotor::RespawnRPC)
        .Method("EnterPauseModeRPC", &CharacterMotor::EnterPauseModeRPC)
        .Method("OutFromPauseModeRPC", &CharacterMotor::OutFromPauseModeRPC)
        .Method("OnEnterCarRPC", &CharacterMotor::OnEnterCarRPC)
        .Method("OnLeaveCarRPC", &CharacterMotor::OnLeaveCarRPC)
        // Animation events that reach the character's own object.
        .Method("PushBullet", &CharacterMotor::PushBullet)
        .Method("ApplyMeleeAttack", &CharacterMotor::ApplyMeleeAttack)
        .Method("ThrowGrenadeAnimEvent", &CharacterMotor::ThrowGrenadeAnimEvent)
        // After the stick and the input controller, so that a released stick stops the
        // character in the same frame.
        .ExecutionOrder(-100);
}

CharacterMotor* CharacterMotor::Of(IMatchCharacter* character) {
    // The match character may be the motor itself or another component on the same entity; the
    // second cast covers that case. A null argument fails both casts and returns null.
    if (auto* motor = dynamic_cast<CharacterMotor*>(character)) return motor;
    auto* component = dynamic_cast<engine::Component*>(character);
    return component ? component->GetEntity().GetComponent<CharacterMotor>() : nullptr;
}

CharacterMotor* CharacterMotor::Local() {
    GameController* controller = GameController::instance;
    return controller ? Of(controller->OurPlayer.Get()) : nullptr;
}

engine::NetworkView* CharacterMotor::View() const {
    return GetEntity().GetComponent<engine::NetworkView>();
}

bool CharacterMotor::IsMine() const {
    engine::NetworkView* view = View();
    // Without a network view there is no other owner, so the character counts as this client's
    // own.
    return !view || view->IsMine();
}

bool CharacterMotor::IsGrounded() const {
    return characterController && characterController->IsGrounded();
}

void CharacterMotor::OnCreate() {
    // Full health from the first moment: a late joiner's state may arrive before the start.
    playerInfo.hitPoints = static_cast<float>(playerInfo.max_hp);
    if (!characterController)
        characterController = GetEntity().GetComponent<engine::CharacterController>();
    GetTransform().SetLocalScale(engine::Vec3::One() * GameController::globalScaleKoeff);
    // Until the camera aims it, the character aims straight ahead: a new player's character and
    // camera both start facing north, and the turn at the start towards any other point (the
    // world's origin) would greet the player with the character's face.
    TargetAndLookPoint = GetTransform().Position() + GetTransform().Forward() * 10;
}

// ---- the owner's motion, every frame ---------------------------------------------------------

void CharacterMotor::Update() {
    // Copies follow their owner's state instead.
    if (!IsMine()) {
        InterpolateCopy();
        return;
    }
    float dt = engine::Time::DeltaTime();
    StateTransitions();
    // Runs for a dead or riding character too; only the move below is skipped for them.
    IntegrateVerticalSpeed(dt);
    if (IsAlive() && !isInCar) Move(dt);
    SightTest();
}

void CharacterMotor::StateTransitions() {
    bool leftCentreX = moveNormalDir.x != 0 && prevVelocityX == 0;
    bool leftCentreY = moveNormalDir.y != 0 && prevVelocityY == 0;
    // Starting to walk faces the body where the camera looks.
    if (leftCentreX || leftCentreY) StartTurn();
    prevVelocityX = moveNormalDir.x;
    prevVelocityY = moveNormalDir.y;
    // Still rising fast a while after leaving the ground: a hop that touches down jumps again.
    // The jetpack's climb is no hop, and a landing with it held keeps that climb.
    if (!isJetFlying && vertVelocity > kRejumpSpeed && timeInAir > kRejumpAirTime)
        StartRoutine(JumpCRT(), "JumpCRT");
}

void CharacterMotor::IntegrateVerticalSpeed(float dt) {
    if (IsGrounded()) {
        // Ground after more than 0.1 s aloft is a landing.
        if (timeInAir > kLandingAirTime) {
            if (CharacterAnimation* animation = characterAnimation.Get()) animation->OnGround();
        }
        // Cleared after the landing test, which still needs the time spent aloft.
        timeInAir = 0;
        // Gravity below also acts on the ground, so the speed cycles instead of growing. With
        // steps of 0.02 s it goes 0, -0.4, -0.8, -1.2, is reset to 0 here and leaves the frame at
        // -0.4. Each move thus still presses downwards, and the speed of a long fall is dropped on
        // landing.
        if (vertVelocity < kGroundedFallSpeed && !isJetFlying) vertVelocity = 0;
    } else {
        timeInAir += dt;
    }
    // The jetpack suspends gravity altogether. Otherwise the fall is capped: from rest at a
    // gravity of 20, the limit of 30 units/s is reached after 1.5 s.
    if (!isJetFlying)
        vertVelocity = std::max(vertVelocity - gravity * dt, -MAX_NEGATIVE_SPEED_VALUE);
}

void CharacterMotor::Move(float dt) {
    // A missing or disabled controller means no movement at all, as there is no other way of
    // moving here.
    if (!characterController || !characterController->IsActiveAndEnabled()) return;
    // The stick's y becomes the forward z axis, and the character's rotation then turns it into a
    // world direction.
    engine::Vec3 local{moveNormalDir.x, 0, moveNormalDir.y};
    engine::Vec3 direction = GetTransform().Rotation() * local;
    // Full speed in the air is twice the ground speed: a jump carries far.
    float speed = IsGrounded() ? currentSpeed : 2 * currentSpeed;
    // The direction keeps the stick's length, so half deflection gives 3.5 units/s on the ground
    // and 7 in the air.
    engine::Vec3 horizontal = direction * speed;
    // The vertical part comes from vertVelocity alone; any y that the rotation put into the
    // direction is dropped. Scaling by dt turns speed into this frame's step.
    characterController->Move(engine::Vec3{horizontal.x, vertVelocity, horizontal.z} * dt);
}

engine::Vec3 CharacterMotor::SightPoint() const {
    // A character in a vehicle is seen through the vehicle it sits in.
    if (isInCar) {
        // Starts at the parent, because the character has a view of its own; the nearest ancestor
        // with one is taken as the vehicle.
        for (const engine::Transform* t = GetTransform().Parent(); t; t = t->Parent())
            if (t->GetEntity().GetComponent<engine::NetworkView>()) return t->Position();
    }
    // Also the answer for a rider with no such ancestor.
    return GetTransform().Position() + engine::Vec3::Up() * kSightHeight;
}

void CharacterMotor::SightTest() {
    GameController* controller = GameController::instance;
    if (!controller) return;
    bool teams = controller->Mode() == GameMode::TeamFight;
    engine::Vec3 origin = GetTransform().Position() + engine::Vec3::Up() * kSightHeight;
    float now = engine::Time::TimeSinceStart();
    for (const auto& ref : controller->OtherPlayers) {
        IMatchCharacter* other = ref.Get();
        if (!other || (teams && controller->IsTeamMate(other->Team()))) continue;
        CharacterMotor* motor = Of(other);
        if (!motor || motor == this) continue;
        engine::Vec3 toTarget = motor->SightPoint() - origin;
        if (toTarget.SqrMagnitude() <= 0) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, toTarget.Normalized(), &hit, kSightDistance))
            continue;
        // Whoever stands in the line is in sight too; the tag only needs a character there, or
        // a vehicle (a rider is seen through what it rides).
        if (hit.entity && (hit.entity->GetComponentInParent<IMatchCharacter>() ||
                           hit.entity->GetComponentInParent<IVehicle>()))
            motor->lastAtGunPointTime = now;
    }
}

// ---- every copy, after the animation ---------------------------------------------------------

void CharacterMotor::LateUpdate() {
    // A rider or a dead character keeps the pose it has, but its shadow is still placed.
    if (!isInCar && IsAlive()) LeanBodyWithArms();
    PlaceShadow();
}

void CharacterMotor::LeanBodyWithArms() {
    if (!bodyContainer || !Arms) return;
    // The forward vector carries the arms' pitch, so aiming up or down tilts the whole visible
    // body with them. Setting it after the animation keeps the clip from overwriting it.
    bodyContainer->SetRotation(engine::Quat::LookRotation(Arms->Forward()));
}

void CharacterMotor::PlaceShadow() {
    engine::Entity* shadow = shadowPlane.Get();
    if (!shadow) return;
    engine::Vec3 position = GetTransform().Position();
    engine::RaycastHit hit;
    // Probes from 0.1 above the position to 10 below it, so a character higher than that over the
    // ground has no shadow. Triggers are ignored, or the shadow would settle on a sensor volume.
    bool found =
        engine::Physics::Linecast(position + engine::Vec3::Up() * kShadowProbeAbove,
                                  position - engine::Vec3::Up() * kShadowProbeBelow, &hit,
                                  shadowPlaneLayers, engine::QueryTriggerInteraction::Ignore);
    if (!found) {
        // The state is checked first, so the entity is switched only when visibility really
        // changes.
        if (shadow->ActiveSelf()) shadow->SetActive(false);
        return;
    }
    if (!shadow->ActiveSelf()) shadow->SetActive(true);
    // Turning the plane's up axis onto the surface normal lays the shadow flat on slopes, and the
    // lift follows the same normal.
    shadow->GetTransform().SetPositionAndRotation(
        hit.point + hit.normal * kShadowLift,
        engine::Quat::FromToRotation(engine::Vec3::Up(), hit.normal));
}

}  // namespace game
