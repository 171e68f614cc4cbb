/*
 * Turns accumulated drag into a yaw on pivotParent and a pitch on pivot, then fits the shoulder
 * offset and the camera distance to the walls around. OpeningRoutine builds the two pivots and
 * makes the camera a child of the inner one; until then LateUpdate does nothing. Each LateUpdate
 * runs its steps in a fixed order, since each reads what the one before left in the transforms:
 * look, turn, shoulder, distance, camera position, aim point. The drag totals, smoothing
 * velocities and last probed distance carry over between frames.
 */
#include "character/TPSCamera.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "character/GameInputController.h"
#include "character/ICharacterWindow.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(TPSCamera)

void TPSCamera::Reflect(engine::TypeBuilder<TPSCamera>& t) {
    t.Field("obstaclesLayerCast", &TPSCamera::obstaclesLayerCast)
        .Field("normalDistanceFromPivotToCamera", &TPSCamera::normalDistanceFromPivotToCamera)
        .Field("smoothTime2", &TPSCamera::smoothTime2)
        .Field("maxTopAng", &TPSCamera::maxTopAng)
        .Field("maxBottompAng", &TPSCamera::maxBottompAng)
        .Field("sensitivityX", &TPSCamera::sensitivityX)
        .Field("camDistanceSpeed", &TPSCamera::camDistanceSpeed)
        .Field("w", &TPSCamera::w)
        .Field("h", &TPSCamera::h)
        .Method("Enable", &TPSCamera::Enable)
        .Method("Disable", &TPSCamera::Disable);
}

void TPSCamera::OnCreate() {
    BasePlayerCamera::OnCreate();
    // The first camera created keeps the slot. OnDestroy empties it only when it holds this
    // camera, so a second one going away leaves the first registered.
    if (!instance) instance = this;
}

void TPSCamera::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

engine::Routine TPSCamera::OpeningRoutine() {
    // Kept disabled until the pivots are in place; the SetEnabled at the end starts the per-frame
    // work without invoking Enabled, which only Enable does.
    SetEnabled(false);
    co_await BasePlayerCamera::OpeningRoutine();
    engine::World& world = GetWorld();
    engine::Transform& parent = world.CreateEntity("TPSCameraPivots")->GetTransform();
    engine::Transform& child = world.CreateEntity("pivot")->GetTransform();
    child.SetPosition(parent.Position() + parent.Right() * kPivotStartRight +
                      parent.Up() * kPivotStartUp);
    child.SetParent(&parent, true);
    child.SetLocalRotation(engine::Quat::Identity());
    pivotParent = &parent;
    pivot = &child;
    prevClosestDistance = currentClosestDistance = normalDistanceFromPivotToCamera;
    co_await engine::NextFrame();
    // The pivots may have been destroyed during the wait, so both references are tested again.
    if (!pivotParent || !pivot) co_return;
    pivotShoulderLength = pivot->LocalPosition().x;
    GetTransform().SetParent(pivot.Get(), true);
    pivotParent->SetParent(nullptr, true);
    pivotParent->SetLocalScale(engine::Vec3::One());
    GetTransform().SetPosition(pivot->Position() -
                               pivot->Forward() * normalDistanceFromPivotToCamera);
    // Replaces the length just read from the pivot with 0.9. The height of 1.6 stays, because
    // PivotCentre takes it from the pivot's local position.
    SetCameraPivotShoulderLength(kShoulderLength);
    // The view a map's overview camera had is no third-person view.
    if (engine::Camera* camera = cam.Get()) camera->fieldOfView = kFieldOfView;
    MarkOpened();
    SetEnabled(true);
}

void TPSCamera::Enable() {
    SetEnabled(true);
    if (engine::Camera* camera = cam.Get()) {
        camera->fieldOfView = kFieldOfView;
        camera->nearClipPlane = kNearClipPlane;
    }
    Enabled->Invoke();
}

void TPSCamera::Disable() {
    SetEnabled(false);
}

void TPSCamera::OnEnable() {
    if (engine::Camera* camera = cam.Get()) camera->nearClipPlane = kNearClipPlane;
    if (GameController* controller = GameController::instance)
        controller->cameraMode = CameraMode::TPS;
    // Before OpeningRoutine has made the pivot there is nothing to attach to. Later this puts the
    // camera back under it, keeping its world pose, if it was moved elsewhere meanwhile.
    if (pivot) GetTransform().SetParent(pivot.Get(), true);
    if (ICharacterWindow* window = ICharacterWindow::current->Get())
        window->OnEnterTPSCameraMode();
}

engine::Vec3 TPSCamera::PivotCentre() const {
    engine::Vec3 centre = pivotParent->Position();
    centre.y += pivot->LocalPosition().y;
    return centre;
}

void TPSCamera::FaceHeading(float yaw) {
    // The heading is the accumulated horizontal drag, and level is no vertical drag at all.
    float dragPerDegree = sensitivityX * screenW * 360;
    if (dragPerDegree == 0) return;
    // Inverts the formula in TurnPivots: if the product above is 0.5, a yaw of 90 is stored as a
    // drag of 180, which TurnPivots turns back into 90. Setting the smoothed value and the total
    // alike, with no speed left, keeps SmoothDamp from swinging the view afterwards.
    bigMouseDelta = prevBigMouseDelta = {yaw / dragPerDegree, 0};
    bufSpeed = {};
    if (pivotParent) pivotParent->SetRotation(engine::Quat::Euler(0, yaw, 0));
    if (pivot) pivot->SetLocalRotation(engine::Quat::Identity());
}

void TPSCamera::SetCameraPivotShoulderLength(float length) {
    pivotShoulderLength = length;
    if (!pivotParent || !pivot) return;
    pivot->SetPosition(PivotCentre() + pivot->Right() * length);
}

// ---- every frame, after the character has moved ----------------------------------------------

void TPSCamera::LateUpdate() {
    CharacterMotor* player = ourPlayer.Get();
    if (!player || !pivotParent || !pivot) return;
    float dt = engine::Time::DeltaTime();
    GameInputController* input = GameInputController::instance;
    smallMouseDelta = input ? input->mouseDelta : engine::Vec2{};
    pivotParent->SetPosition(player->GetTransform().Position());
    AccumulateLook();
    TurnPivots(dt);
    // The turn has carried the camera along as the pivot's child; aiming it again here gives
    // ProbeDistance up-to-date Right and Up vectors.
    GetTransform().LookAt(*pivot);
    ProbeShoulder();
    ProbeDistance(dt);
    MoveCamera(dt);
    UpdateBulletPoint();
}

void TPSCamera::AccumulateLook() {
    bigMouseDelta.x += smallMouseDelta.x;
    // End stops: the accumulated look does not run on past the pitch limits, so dragging back
    // turns the view at once.
    float pitch = pivot->LocalEulerAngles().x;
    float dy = smallMouseDelta.y;
    // Euler angles read back as 0 to 360, so looking up by 85 degrees reads as 275, which is
    // maxBottompAng + 360. The sign of Forward().y tells which limit applies. A negative dy
    // pitches the view down and a positive one up, so only the drag pushing further into the limit
    // is dropped.
    bool levelOrDown = pivot->Forward().y <= 0;
    // The pitch read back from the rotation is a hair off the clamped limit.
    bool blocked = levelOrDown ? (pitch >= maxTopAng - kLimitTolerance && dy < 0)
                               : (pitch <= maxBottompAng + 360 + kLimitTolerance && dy > 0);
    if (!blocked) bigMouseDelta.y += dy;
}

void TPSCamera::TurnPivots(float dt) {
    prevBigMouseDelta.x =
        engine::Math::SmoothDamp(prevBigMouseDelta.x, bigMouseDelta.x, bufSpeed.x, smoothTime2, dt);
    prevBigMouseDelta.y =
        engine::Math::SmoothDamp(prevBigMouseDelta.y, bigMouseDelta.y, bufSpeed.y, smoothTime2, dt);
    // The accumulated horizontal drag is the heading; the vertical also counts in screen widths.
    angX = sensitivityX * prevBigMouseDelta.x * screenW * 360;
    pivotParent->SetRotation(engine::Quat::Euler(0, angX, 0));
    // Negative angles look up: a product of 0.1 before the factor gives -36 degrees, while 0.3
    // gives -108 and is held at -85. Only the pitch is clamped; the yaw may grow past a full turn.
    angY = engine::Math::Clamp(sensitivityX * prevBigMouseDelta.y * screenW * -360, maxBottompAng,
                               maxTopAng);
    pivot->SetLocalRotation(engine::Quat::Euler(angY, 0, 0));
}

void TPSCamera::ProbeShoulder() {
    engine::Vec3 centre = PivotCentre();
    engine::Vec3 right = pivot->Right();
    curShoulderLength = pivotShoulderLength;
    engine::RaycastHit hit;
    // With a length of 0.9 the ray covers 0.41 to 1.31 from the centre. A wall at 1.0 puts the
    // pivot at 0.8; one at 1.2 would give 0.96, so the minimum keeps 0.9.
    if (engine::Physics::Raycast(centre + right * kShoulderProbeStart, right, &hit,
                                 pivotShoulderLength, obstaclesLayerCast,
                                 engine::QueryTriggerInteraction::Ignore)) {
        // A wall only ever pulls the pivot in, never pushes it further out.
        curShoulderLength = std::min(pivotShoulderLength,
                                     kShoulderWallKeep * engine::Vec3::Distance(centre, hit.point));
    }
    pivotRelCenter = right * curShoulderLength;
    pivot->SetPosition(centre + pivotRelCenter);
}

void TPSCamera::ProbeDistance(float dt) {
    engine::Transform& self = GetTransform();
    engine::Vec3 pivotPos = pivot->Position();
    engine::Vec3 freePos = pivotPos - pivot->Forward() * normalDistanceFromPivotToCamera;
    // The line runs to a point w right of and h above the unobstructed camera place rather than to
    // the place itself, so a wall is noticed before it reaches the middle of the view.
    engine::Vec3 corner = freePos + self.Right() * w + self.Up() * h;
    currentClosestDistance = normalDistanceFromPivotToCamera;
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(pivotPos, corner, &hit, obstaclesLayerCast,
                                  engine::QueryTriggerInteraction::Ignore)) {
        engine::Vec3 back = self.Position() - pivotPos;
        // With the camera on top of the pivot there is no direction to project onto, so the
        // pivot's backward direction stands in.
        if (back.SqrMagnitude() < 1e-8f) back = -pivot->Forward();
        // The hit lies on the slanted line to the corner; only its part along the pivot-to-camera
        // direction counts as distance.
        dist = engine::Vec3::Project(hit.point - pivotPos, back).Magnitude();
        if (dist < currentClosestDistance) currentClosestDistance = dist;
    }
    closestDistance = engine::Math::SmoothDamp(prevClosestDistance, currentClosestDistance,
                                               distanceVel, camDistanceSpeed, dt);
    prevClosestDistance = currentClosestDistance;
}

void TPSCamera::MoveCamera(float dt) {
    engine::Transform& self = GetTransform();
    engine::Vec3 pivotPos = pivot->Position();
    targetPos = pivotPos - pivot->Forward() * closestDistance;
    bool movingOut = engine::Vec3::Distance(self.Position(), pivotPos) <
                     engine::Vec3::Distance(targetPos, pivotPos);
    // The pivot's movement has already carried the camera, so this smooths what remains between it
    // and targetPos. The time depends on whether the target lies further from the pivot than the
    // camera does now.
    self.SetPosition(engine::Vec3::SmoothDamp(self.Position(), targetPos, relVel,
                                              movingOut ? kMoveOutTime : kPullInTime, dt));
    // The near plane shrinks with the distance, so that close geometry is not cut away: 1.065 of
    // 2.13 gives 0.15, and below 0.355 it stays at 0.05. The normal distance is the divisor and
    // must not be zero.
    if (engine::Camera* camera = cam.Get())
        camera->nearClipPlane = engine::Math::Clamp(
            closestDistance * kNearClipPlane / normalDistanceFromPivotToCamera, kMinNearClipPlane,
            kNearClipPlane);
    self.LookAt(*pivot);
}

void TPSCamera::UpdateBulletPoint() {
    BasePlayerCamera::UpdateBulletPoint();
    CharacterMotor* player = ourPlayer.Get();
    if (!player) return;
    engine::Transform& self = GetTransform();
    // Taken from the camera's final pose, which is why LateUpdate calls this last; earlier, the
    // character would aim along a view that is still to change.
    player->SetTargetAndLookPoint(self.Position() + self.Forward() * kLookPointDistance);
    player->SetSpineAngle(self.EulerAngles().x);
}

}  // namespace game
