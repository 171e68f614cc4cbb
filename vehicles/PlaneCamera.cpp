/*
 * Builds a chase rig for the aircraft and steers it smoothly after the target. Enable creates a
 * rig with a pivot under it, hangs the camera on the pivot, puts a copy of this component on the
 * rig and switches itself off; from then on the copy's FollowTarget moves the rig, and the camera
 * goes along as its child. Disable detaches the camera and destroys the rig. It must come between
 * two calls of Enable, since camRig remembers just the newest rig.
 */
#include "vehicles/PlaneCamera.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"

namespace game {

TR_REGISTER_COMPONENT(PlaneCamera)

void PlaneCamera::Reflect(engine::TypeBuilder<PlaneCamera>& t) {
    t.Field("m_MoveSpeed", &PlaneCamera::m_MoveSpeed)
        .Field("m_TurnSpeed", &PlaneCamera::m_TurnSpeed)
        .Field("m_RollSpeed", &PlaneCamera::m_RollSpeed)
        .Field("m_FollowVelocity", &PlaneCamera::m_FollowVelocity)
        .Field("m_FollowTilt", &PlaneCamera::m_FollowTilt)
        .Field("m_SpinTurnLimit", &PlaneCamera::m_SpinTurnLimit)
        .Field("m_TargetVelocityLowerLimit", &PlaneCamera::m_TargetVelocityLowerLimit)
        .Field("m_SmoothTurnTime", &PlaneCamera::m_SmoothTurnTime);
}

// Copies the settings and the smoothing state but not the target, which the caller sets on the
// copy. A new field that affects following must be added here too, or the copy on the rig runs
// with its default.
PlaneCamera* PlaneCamera::CopyComponent(const PlaneCamera& original, engine::Entity& destination) {
    auto* copy = destination.AddComponent<PlaneCamera>();
    copy->m_MoveSpeed = original.m_MoveSpeed;
    copy->m_TurnSpeed = original.m_TurnSpeed;
    copy->m_RollSpeed = original.m_RollSpeed;
    copy->m_FollowVelocity = original.m_FollowVelocity;
    copy->m_FollowTilt = original.m_FollowTilt;
    copy->m_SpinTurnLimit = original.m_SpinTurnLimit;
    copy->m_TargetVelocityLowerLimit = original.m_TargetVelocityLowerLimit;
    copy->m_SmoothTurnTime = original.m_SmoothTurnTime;
    copy->m_LastFlatAngle = original.m_LastFlatAngle;
    copy->m_CurrentTurnAmount = original.m_CurrentTurnAmount;
    copy->m_TurnSpeedVelocityChange = original.m_TurnSpeedVelocityChange;
    copy->m_RollUp = original.m_RollUp;
    copy->camRig = original.camRig;
    copy->camPivot = original.camPivot;
    copy->autoTargetPlayer = original.autoTargetPlayer;
    copy->playerTag = original.playerTag;
    copy->updateType = original.updateType;
    return copy;
}

void PlaneCamera::Enable() {
    engine::Transform& camera = GetTransform();
    camera.SetParent(nullptr, true);
    engine::Entity* rig = GetWorld().CreateEntity("camRig");
    engine::Transform* t = Target();
    engine::Vec3 flat = t ? t->Forward() : engine::Vec3::Forward();
    // Only the heading is kept, so the rig starts level. An aircraft pointing straight up or down
    // leaves a zero vector, which has no direction, and the rig keeps its initial rotation.
    flat.y = 0;
    if (flat.SqrMagnitude() > 0)
        rig->GetTransform().SetRotation(engine::Quat::LookRotation(flat.Normalized()));
    engine::Entity* pivot = GetWorld().CreateEntity("camPivot", &rig->GetTransform());
    pivot->GetTransform().SetLocalPosition(kPivotOffset);
    pivot->GetTransform().SetLocalRotation(engine::Quat::Identity());
    camera.SetParent(&pivot->GetTransform(), false);
    camRig = &rig->GetTransform();
    camPivot = &pivot->GetTransform();
    PlaneCamera* copy = CopyComponent(*this, *rig);
    // The copy is to follow the target handed over on the next line, not to pick one for itself.
    copy->autoTargetPlayer = false;
    copy->SetTarget(t);
    camera.SetLocalPosition({});
    camera.SetLocalRotation(engine::Quat::Identity());
    camera.SetLocalScale(engine::Vec3::One());
    // The copy on the rig does the following.
    SetEnabled(false);
}

void PlaneCamera::Disable() {
    SetEnabled(false);
    // The rig of the last flight goes, and the camera with it leaves the aircraft alone.
    if (engine::Transform* rig = camRig.Get()) {
        // The camera has to leave before the rig is destroyed, or it would go with its parent. A
        // camera already moved elsewhere keeps its new parent.
        if (GetTransform().IsChildOf(*rig)) GetTransform().SetParent(nullptr, true);
        GetWorld().Destroy(&rig->GetEntity());
    }
    camRig = nullptr;
    camPivot = nullptr;
}

void PlaneCamera::FollowTarget(float deltaTime) {
    engine::Transform* t = Target();
    // A zero time step must stop here because the spin rate below divides by it.
    if (deltaTime <= 0 || !t) return;
    engine::Vec3 f = t->Forward();
    engine::Vec3 u = t->Up();
    auto* body = dynamic_cast<engine::Rigidbody*>(TargetRigidbody());
    // The flight direction is used only above the speed limit; a slower body has no steady
    // direction, so the aircraft's own axes serve instead.
    if (m_FollowVelocity && body && body->Velocity().Magnitude() > m_TargetVelocityLowerLimit) {
        f = body->Velocity().Normalized();
        u = engine::Vec3::Up();
        m_CurrentTurnAmount = engine::Math::SmoothDamp(
            m_CurrentTurnAmount, 1, m_TurnSpeedVelocityChange, m_SmoothTurnTime, deltaTime);
    } else {
        float flatAngle = std::atan2(f.x, f.z) * engine::Math::Rad2Deg;
        if (m_SpinTurnLimit > 0) {
            float spin =
                std::fabs(engine::Math::DeltaAngle(m_LastFlatAngle, flatAngle)) / deltaTime;
            // The limits are passed high to low, so a faster spin turns the camera less: with a
            // limit of 90 degrees per second, a spin of 67.5 gives 1, 78.75 gives 0.5 and 90 gives
            // 0.
            float desired =
                engine::Math::InverseLerp(m_SpinTurnLimit, m_SpinTurnLimit * 0.75f, spin);
            // Turning fades out quickly, over about 0.1 seconds, when a spin begins and comes back
            // over about a second, so the view does not whirl along.
            float time = m_CurrentTurnAmount > desired ? 0.1f : 1.0f;
            m_CurrentTurnAmount = engine::Math::SmoothDamp(
                m_CurrentTurnAmount, desired, m_TurnSpeedVelocityChange, time, deltaTime);
        } else {
            m_CurrentTurnAmount = 1;
        }
        m_LastFlatAngle = flatAngle;
    }
    engine::Transform& rig = GetTransform();
    // Closes a share of the remaining gap: at a step of 0.02 and a move speed of 3 that is 6%, so
    // the rig trails a moving aircraft.
    rig.SetPosition(engine::Vec3::Lerp(rig.Position(), t->Position(), deltaTime * m_MoveSpeed));
    if (!m_FollowTilt) {
        f.y = 0;
        // A near-vertical direction has almost nothing left once flattened, so the rig keeps its
        // own heading.
        if (f.SqrMagnitude() < 1e-6f) f = rig.Forward();
    }
    m_RollUp = m_RollSpeed > 0 ? engine::Vec3::Slerp(m_RollUp, u, m_RollSpeed * deltaTime)
                               : engine::Vec3::Up();
    engine::Quat wanted = engine::Quat::LookRotation(f, m_RollUp);
    // A turn amount of 0 makes the share 0 and holds the rotation, while the position above still
    // follows.
    rig.SetRotation(
        engine::Quat::Lerp(rig.Rotation(), wanted, m_TurnSpeed * m_CurrentTurnAmount * deltaTime));
}

}  // namespace game
