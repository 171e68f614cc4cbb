/*
 * Runs a wheeled vehicle in two roles, chosen by IsMine. On the owner, FixedUpdate passes the
 * driver's inputs to the wheel kit and OnNetworkWrite packs the resulting pose; elsewhere
 * OnNetworkRead hands that pose to SmoothMove and the wheel values to CarCloneAssist.
 * EnablePhysics is the single switch between a simulated and a resting or copied car, and Start,
 * the seat call and the leaving routine all go through it. OnCreate has to collect the component
 * references first, because the rest works from them.
 */
#include "vehicles/CarController.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "core/DamageReciver2.h"
#include "core/GeneralUtils.h"
#include "core/ISelectable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/physics/WheeledVehicle.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/SmoothMove.h"

namespace game {

using GeneralUtils::ByteIt;
using GeneralUtils::ShortIt;

TR_REGISTER_COMPONENT(CarController)
TR_REGISTER_COMPONENT(MotoController)

void CarController::Reflect(engine::TypeBuilder<CarController>& t) {
    t.Field("carInfo", &CarController::carInfo)
        .Field("camFollowSettings", &CarController::camFollowSettings)
        .Field("HudPivot", &CarController::HudPivot)
        .Field("FrontWheelPivots", &CarController::FrontWheelPivots)
        .Field("BackWheelPivots", &CarController::BackWheelPivots)
        .Field("engineSound", &CarController::engineSound)
        .Field("accel", &CarController::accel)
        .Field("steer", &CarController::steer)
        .Field("brake", &CarController::brake)
        .Field("ebrake", &CarController::ebrake);
}

// Looks on the pivot itself and then on its first child, so both wheel layouts work. Null means
// that neither has a kit wheel, and callers then fall back to a default radius.
engine::Component* CarController::KitWheelOf(engine::Transform* pivot) {
    if (!pivot) return nullptr;
    if (auto* own = pivot->GetEntity().GetComponent<engine::VehicleWheel>()) return own;
    engine::Transform* child = pivot->GetChild(0);
    return child ? child->GetEntity().GetComponent<engine::VehicleWheel>() : nullptr;
}

void CarController::OnCreate() {
    Vehicle::OnCreate();
    vp = GetEntity().GetComponent<engine::WheeledVehicle>();
    carCloneAssist = GetEntity().GetComponent<CarCloneAssist>();
    mainCollider = GetEntity().GetComponent<engine::BoxCollider>();
    CreateUnderCollider();
    WireGun(this);
    SetShadow(false);
}

void CarController::CreateUnderCollider() {
    engine::BoxCollider* body = mainCollider.Get();
    if (!body) return;
    float axleHeight = 0;
    if (CarCloneAssist* assist = carCloneAssist.Get(); assist && assist->wheelPivot)
        axleHeight = GetTransform().InverseTransformPoint(assist->wheelPivot->Position()).y;
    float tyre = 0.35f;
    if (!FrontWheelPivots.empty())
        if (auto* wheel = static_cast<engine::VehicleWheel*>(KitWheelOf(FrontWheelPivots[0].Get())))
            tyre = wheel->Radius();
    // Stands in for the wheels while the kit is off, so a parked car still rests on something.
    engine::BoxCollider* under = GetEntity().AddComponent<engine::BoxCollider>();
    // Centred at axle height and one tyre diameter tall, the box ends where the wheels touch the
    // ground. A body 2 wide and 4 long with a tyre radius of 0.35 gets a box of 0.68 by 0.7 by
    // 2.4.
    under->SetCenter({0, axleHeight, 0});
    engine::Vec3 size = body->Size();
    under->SetSize({0.34f * size.x, 2 * tyre, 0.6f * size.z});
    underCollider = under;
}

void CarController::SetShadow(bool on) {
    // A weak device keeps the shadow off whatever the caller asks for.
    if (engine::Entity* shadow = blobShadow.Get()) shadow->SetActive(on && !isWeakDevice);
}

void CarController::Start() {
    Vehicle::Start();
    // A car spawned into somebody's hands arrives there before it first runs, and one rebuilt
    // from a save stands where it was saved: both stay off.
    EnablePhysics(IsMine() && !HeldInSandbox() && !ParkedWhereSaved());
    if (IsMine()) ScheduleSleep(kStartSleepSeconds);
}

void CarController::Update() {
    bool mine = IsMine();
    // Acts only when ownership has changed since the last frame: true means the car has just
    // become a copy, false that it is now ours. isClone is updated last, so it still holds the old
    // role during OnOwnerTransfer.
    if (isClone && mine)
        OnOwnerTransfer(false);
    else if (!isClone && !mine)
        OnOwnerTransfer(true);
    isClone = !mine;
}

void CarController::FixedUpdate() {
    // Copies get their pose from the stream, so inputs on them would work against it.
    if (IsMine()) MoveCar();
}

void CarController::MoveCar() {
    engine::WheeledVehicle* kit = vp.Get();
    if (!kit) return;
    if (Alive() && isBusyByPlayer) {
        kit->SetAccel(accel);
        kit->SetBrake(brake);
        kit->SetSteer(steer);
        kit->SetEbrake(ebrake);
    } else {
        // The steering is not reset, so the kit keeps the last angle it was given.
        kit->SetAccel(0);
        kit->SetBrake(0);
        kit->SetEbrake(kParkedEbrake);
    }
}

void CarController::EnablePhysics(bool enable) {
    physicsOn_ = enable;
    if (CarCloneAssist* assist = carCloneAssist.Get()) assist->SetEnabled(!enable);
    if (engine::WheeledVehicle* kit = vp.Get()) kit->SetSimulationEnabled(enable);
    if (engine::Rigidbody* body = Body()) {
        // A car held in the sandbox stays kinematic and without gravity even when physics is
        // enabled, so it does not fall out of the player's hold.
        bool selected = HeldInSandbox();
        body->SetKinematic(!enable || selected);
        body->SetUseGravity(enable && !selected);
    }
    if (engine::BoxCollider* under = underCollider.Get()) under->SetEnabled(!enable);
    if (CarCloneAssist* assist = carCloneAssist.Get()) assist->OnPhysicsToggle(enable);
    if (enable && IsMine()) ScheduleSleep(kAwakeSleepSeconds);
    if (engine::AudioSource* sound = engineSound.Get()) {
        // The check keeps a repeated enable from starting a running engine sound again.
        if (enable && !sound->IsPlaying())
            sound->Play();
        else if (!enable)
            sound->Stop();
    }
}

void CarController::OnPlayerSitMeRPC(std::int32_t playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    if (IsMine()) {
        CancelSleep();
        if (engine::AudioSource* sound = engineSound.Get()) sound->Play();
        SetShadow(true);
    }
    // Asked apart from the car's ownership above: the client whose own player sits down needs the
    // simulation running even if the car is not yet its own.
    CharacterMotor* player = PlayerByViewId(playerViewId);
    if (player && player->IsMine()) EnablePhysics(true);
}

engine::Routine CarController::OnPlayerLeaveMeRoutine() {
    ebrake = 1;
    SetShadow(false);
    co_await engine::WaitSeconds(kLeaveSleepSeconds);
    // The wait gives time for somebody else to get in. An owned car rests only if it is still
    // empty, and one that now belongs to another client rests here if it is occupied, since it is
    // simulated there. An owned car with a new driver keeps its physics.
    if (IsMine() && !isBusyByPlayer)
        EnablePhysics(false);
    else if (!IsMine() && isBusyByPlayer)
        EnablePhysics(false);
    SetShadow(false);
}

// ---- the gun --------------------------------------------------------------------------------

void CarController::StartShoot(float) {
    RelayStartShoot();
}

void CarController::StopShooting() {
    RelayStopShooting();
}

void CarController::PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                     float timeSinceGameStart) {
    RelayPushBullet(pos, rot, timeSinceGameStart);
}

// ---- the state stream -----------------------------------------------------------------------

std::uint8_t CarController::StreamedSpeed() const {
    engine::WheeledVehicle* kit = vp.Get();
    if (!kit) return 0;
    // Braking without throttle stops the copies' wheels at once.
    if (kit->Brake() > 0 && kit->Accel() == 0) return 0;
    return ByteIt(kit->SqrSpeed());
}

// OnNetworkRead must take the same eight values in the same order and undo the same scales.
// Positions travel in hundredths and angles in tenths: x = 12.34 is sent as 1234 and an angle of
// 90.5 as 905. Sixteen bits at a hundredth reach about 327 units either side of the origin.
void CarController::OnNetworkWrite(netservice::StreamWriter& stream) {
    engine::Transform& me = GetTransform();
    engine::Vec3 pos = me.Position();
    engine::Vec3 euler = me.EulerAngles();
    stream.WriteInt16(ShortIt(pos.x * 100));
    stream.WriteInt16(ShortIt(pos.y * 100));
    stream.WriteInt16(ShortIt(pos.z * 100));
    stream.WriteInt16(ShortIt(euler.x * 10));
    stream.WriteInt16(ShortIt(euler.y * 10));
    stream.WriteInt16(ShortIt(euler.z * 10));
    engine::WheeledVehicle* kit = vp.Get();
    // A missing kit still writes a zero, so the packet keeps its layout.
    stream.WriteInt16(ShortIt((kit ? kit->Steer() : 0) * 100));
    stream.WriteByte(StreamedSpeed());
}

void CarController::OnNetworkRead(netservice::StreamReader& stream, double) {
    resPos.x = stream.ReadInt16() * 0.01f;
    resPos.y = stream.ReadInt16() * 0.01f;
    resPos.z = stream.ReadInt16() * 0.01f;
    resRot.x = stream.ReadInt16() * 0.1f;
    resRot.y = stream.ReadInt16() * 0.1f;
    resRot.z = stream.ReadInt16() * 0.1f;
    float streamedSteer = stream.ReadInt16() * 0.01f;
    std::uint8_t speed = stream.ReadByte();
    // The values above are read whether or not a receiver exists, so the stream is always consumed
    // in full. The pose goes through SmoothMove and is not set on the transform here.
    if (SmoothMove* smooth = smoothMove.Get())
        smooth->AddStreamPack(resPos, engine::Quat::Euler(resRot));
    if (CarCloneAssist* assist = carCloneAssist.Get()) {
        assist->steer = streamedSteer;
        assist->speed = speed;
    }
}

// ---- running over ---------------------------------------------------------------------------

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) RunInto(*collision.collider);
}

// Only the car's owner deals the damage, so one crash is not counted again by each client. The
// other collider must be tagged Player and belong to a view that is not ours.
void CarController::RunInto(engine::Collider& other) {
    engine::WheeledVehicle* kit = vp.Get();
    if (!IsMine() || !kit || !other.GetEntity().CompareTag("Player")) return;
    auto* victimView = other.GetEntity().GetComponentInParent<engine::NetworkView>();
    if (!victimView || victimView->IsMine()) return;
    // Compares squares and so needs no root: the limit of 4 means a speed of 2.
    if (kit->SqrSpeed() < kRunOverSqrSpeed) return;
    // Once run over, the player passes under the car instead of being hit again and again.
    if (engine::BoxCollider* body = mainCollider.Get()) {
        // A pair already ignored has had its damage. Marking it before dealing damage means one
        // hit per pair of colliders for as long as the pair stays ignored.
        if (engine::Physics::GetIgnoreCollision(*body, other)) return;
        engine::Physics::IgnoreCollision(*body, other);
    }
    auto* receiver = other.GetEntity().GetComponentInParent<DamageReciver2>();
    engine::NetworkView* mine = VehicleView();
    // The car's view id goes along as the source of the damage, or 0 if the car has no view.
    if (receiver) receiver->Damage(kRunOverDamage, mine ? mine->ViewId() : 0);
}

}  // namespace game
