/*
 * Moves the main camera along with a helicopter, in an outside or a cockpit view. SeTarget
 * attaches and places it, FixedUpdate glides the outside view, and LateUpdate pins the camera to
 * fpsTargetPivot while one is set. That pivot alone decides the view.
 */
#include "vehicles/HeliCamera.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "vehicles/Vehicle.h"

namespace game {

TR_REGISTER_COMPONENT(HeliCamera)

void HeliCamera::Reflect(engine::TypeBuilder<HeliCamera>& t) {
    t.Field("PositionFolowForce", &HeliCamera::PositionFolowForce)
        .Field("RotationFolowForce", &HeliCamera::RotationFolowForce);
}

void HeliCamera::SeTarget(engine::Transform* target) {
    Target = target;
    if (!target) return;
    engine::Transform& me = GetTransform();
    me.SetParent(target, true);
    me.SetPosition(target->Position() - target->Forward() * kStartBack + target->Up() * kUp);
    engine::Vec3 flat = target->Forward();
    flat.y = 0;
    // A nose pointing straight up or down leaves no flat direction to look along.
    if (flat.SqrMagnitude() == 0) flat = engine::Vec3::Forward();
    me.SetRotation(engine::Quat::LookRotation(flat.Normalized()));
}

void HeliCamera::FixedUpdate() {
    engine::Transform* target = Target.Get();
    if (InFPSMode() || !target) return;
    engine::Transform& me = GetTransform();
    engine::Vec3 wanted = target->Position() - target->Forward() * kFollowBack + target->Up() * kUp;
    // With a step of 0.02 s, 5 * 0.02 closes a tenth of the gap.
    me.SetPosition(
        engine::Vec3::Lerp(me.Position(), wanted, PositionFolowForce * engine::Time::DeltaTime()));
    engine::Vec3 e = me.LocalEulerAngles();
    // The angles are relative to the helicopter, so its turning carries the camera round.
    me.SetLocalEulerAngles({kPitch, e.y, e.z});
}

void HeliCamera::LateUpdate() {
    engine::Transform* pivot = fpsTargetPivot.Get();
    if (!pivot) return;
    GetTransform().SetPositionAndRotation(pivot->Position(), pivot->Rotation());
}

void HeliCamera::Enable() {
    SetEnabled(true);
    if (engine::Transform* target = Target.Get()) GetTransform().SetParent(target, true);
}

void HeliCamera::Disable() {
    SetEnabled(false);
    fpsTargetPivot = nullptr;
}

// Works as a toggle: a second call returns outside.
void HeliCamera::EnterFPSMode() {
    if (InFPSMode()) {
        fpsTargetPivot = nullptr;
        return;
    }
    engine::Transform* target = Target.Get();
    // The target may be the visible body, with the Vehicle on its parent, so the parent is tried
    // first.
    engine::Transform* parent = target ? target->Parent() : nullptr;
    auto* vehicle = parent ? parent->GetEntity().GetComponent<Vehicle>() : nullptr;
    if (!vehicle && target) vehicle = target->GetEntity().GetComponent<Vehicle>();
    if (vehicle) fpsTargetPivot = vehicle->cameraFPSPivot;
}

}  // namespace game
