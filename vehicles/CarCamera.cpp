/*
 * Moves the camera around a target car in one of two ways. SetTarget takes the car's follow
 * settings and Initialize finds its wheel kit and body, without which FixedUpdate does nothing. In
 * the follow view FixedUpdate eases a separate looker entity towards the car's axes and places the
 * camera relative to it. While a first-person pivot is set, FixedUpdate stands back and LateUpdate
 * copies the pivot's pose instead.
 */
#include "vehicles/CarCamera.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/render/Camera.h"
#include "vehicles/CarController.h"
#include "vehicles/HorseController.h"

namespace game {

TR_REGISTER_COMPONENT(CarCamera)

void CarCamera::Reflect(engine::TypeBuilder<CarCamera>& t) {
    t.Field("camParams", &CarCamera::camParams)
        .Field("xInputAxis", &CarCamera::xInputAxis)
        .Field("yInputAxis", &CarCamera::yInputAxis)
        .Field("stayFlat", &CarCamera::stayFlat)
        .Field("castMask", &CarCamera::castMask);
}

void CarCamera::Start() {
    StartRoutine(TakeOwnTransform());
}

engine::Routine CarCamera::TakeOwnTransform() {
    co_await engine::NextFrame();
    tr = &GetTransform();
}

void CarCamera::SetTarget(engine::Transform* newTarget) {
    // A new target starts in the follow view, as the old pivot belongs to the previous car. A
    // target without a CarController leaves camParams as they were.
    fpsTargetPivot = nullptr;
    target = newTarget;
    if (newTarget)
        if (auto* car = newTarget->GetEntity().GetComponent<CarController>())
            camParams = car->camFollowSettings;
    Initialize();
}

void CarCamera::Initialize() {
    // Created once and reused for later targets.
    if (!lookObj) lookObj = &GetWorld().CreateEntity("Camera Looker")->GetTransform();
    engine::Transform* t = target.Get();
    if (!t) return;
    vp = t->GetEntity().GetComponent<engine::WheeledVehicle>();
    targetVP = vp;
    // Starting from the car's own axes spares the view a slow swing over from the previous
    // target's direction.
    forwardLook = t->Forward();
    upLook = t->Up();
    targetBody = t->GetEntity().GetComponent<engine::Rigidbody>();
}

void CarCamera::Enable() {
    SetEnabled(true);
    // FixedUpdate and LateUpdate set a world pose, which a moving parent would carry along between
    // steps.
    GetTransform().SetParent(nullptr, true);
    if (engine::Camera* c = cam.Get()) {
        c->nearClipPlane = kNearClipPlane;
        c->fieldOfView = kFieldOfView;
    }
}

void CarCamera::Disable() {
    SetEnabled(false);
}

float CarCamera::FollowDistance(float speed) const {
    // With a distance of 5, a speedDistanceK of 0.5 and a speed of 40 this gives 5 + 0.4 * 5 * 0.5
    // = 6.
    return camParams.diastance + (speed / 100) * camParams.diastance * camParams.speedDistanceK;
}

void CarCamera::FixedUpdate() {
    engine::Transform* t = target.Get();
    engine::WheeledVehicle* kit = vp.Get();
    engine::Transform* frame = kit ? kit->OrientationFrame() : nullptr;
    if (InFPSMode() || !t || !targetBody || !kit || !frame || !t->GetEntity().ActiveInHierarchy())
        return;
    xInput = xInputAxis;
    yInput = yInputAxis;
    // The kit's frame has its up axis along the car's forward direction.
    targetForward = frame->Up();
    if (stayFlat) targetForward.y = 0;
    targetUp = stayFlat ? engine::Vec3::Up() : frame->Forward();
    // No input means looking ahead, which also avoids normalizing a zero vector. An input of (0,
    // -1) gives (0, 0, -1), the look back.
    engine::Vec3 wanted = (xInput == 0 && yInput == 0)
                              ? engine::Vec3{0, 0, 1}
                              : engine::Vec3{xInput, 0, yInput}.Normalized();
    // These shares are taken once per physics step, so the speed of the easing depends on the
    // fixed step and not on the frame rate.
    lookDir = engine::Vec3::Slerp(lookDir, wanted, kLookFollow);
    upLook = engine::Vec3::Lerp(upLook, targetUp, kFrameFollow);
    forwardLook = engine::Vec3::Lerp(forwardLook, targetForward, kFrameFollow);
    engine::Transform* looker = lookObj.Get();
    if (!looker) return;
    looker->SetPositionAndRotation(t->Position(), engine::Quat::LookRotation(forwardLook, upLook));
    float d = FollowDistance(kit->Speed());
    engine::Transform& me = GetTransform();
    // In the looker's space, a distance of 6 and a height of 2 put the camera at (0, 2, -6) when
    // looking ahead and at (0, 2, 6) when looking back.
    me.SetPosition(looker->TransformPoint(lookDir * -d + engine::Vec3{0, camParams.height, 0}));
    me.SetRotation(engine::Quat::LookRotation(looker->TransformDirection(lookDir), looker->Up()));
    // Must follow SetRotation, since it replaces only the pitch of that result with the fixed
    // angle.
    if (stayFlat) {
        engine::Vec3 e = me.LocalEulerAngles();
        me.SetLocalEulerAngles({camParams.angle, e.y, e.z});
    }
}

void CarCamera::LateUpdate() {
    engine::Transform* pivot = fpsTargetPivot.Get();
    if (!pivot) return;
    GetTransform().SetPositionAndRotation(pivot->Position(), pivot->Rotation());
}

// Works as a toggle: a second call returns to the follow view, and so does a target without a
// pivot.
void CarCamera::EnterFPSMode() {
    engine::Transform* t = target.Get();
    auto* vehicle = t ? t->GetEntity().GetComponent<Vehicle>() : nullptr;
    if (!InFPSMode() && vehicle && vehicle->cameraFPSPivot)
        fpsTargetPivot = vehicle->cameraFPSPivot;
    else
        fpsTargetPivot = nullptr;
}

void CarCamera::OnDestroy() {
    // The looker is an entity of its own and not a child of the camera, so it has to be removed
    // here.
    if (engine::Transform* looker = lookObj.Get()) GetWorld().Destroy(&looker->GetEntity());
}

}  // namespace game
