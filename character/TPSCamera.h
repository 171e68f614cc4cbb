#pragma once
// The third-person camera: it orbits a pivot beside the local character's right shoulder, the
// yaw carried by a parent that follows the character and the pitch by the pivot. Walls pull the
// pivot towards the character's centre and the camera towards the pivot; the character faces
// where the camera aims.
#include "character/BasePlayerCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"

namespace game {

class TPSCamera : public BasePlayerCamera {
    TR_COMPONENT(TPSCamera, BasePlayerCamera)
public:
    static constexpr float kFieldOfView = 60;
    static constexpr float kNearClipPlane = 0.3f;
    static constexpr float kMinNearClipPlane = 0.05f;
    // Where the pivot is first made: right of and above the character.
    static constexpr float kPivotStartRight = 1.8f;
    static constexpr float kPivotStartUp = 1.6f;
    static constexpr float kShoulderLength = 0.9f;
    // The shoulder probe starts this far right of the centre, clear of the character itself.
    static constexpr float kShoulderProbeStart = 0.41f;
    static constexpr float kShoulderWallKeep = 0.8f;
    // Degrees within which the pivot counts as at a pitch limit.
    static constexpr float kLimitTolerance = 0.01f;
    // Moving out is slower than pulling in.
    static constexpr float kMoveOutTime = 0.3f;
    static constexpr float kPullInTime = 0.1f;
    // The character aims at the point this far along the view.
    static constexpr float kLookPointDistance = 10;

    static inline engine::Instance<TPSCamera> instance;
    static inline engine::PerWorld<engine::Event<>> Enabled;

    engine::Ref<engine::Transform> pivotParent;
    engine::Ref<engine::Transform> pivot;
    engine::LayerMask obstaclesLayerCast = engine::Layers::DefaultRaycastMask();
    float prevClosestDistance = 0;
    float currentClosestDistance = 0;
    float closestDistance = 0;
    float distanceVel = 0;
    float normalDistanceFromPivotToCamera = 2.13f;
    float pivotShoulderLength = 0;
    engine::Vec2 smallMouseDelta;
    engine::Vec2 bigMouseDelta;
    engine::Vec2 prevBigMouseDelta;
    engine::Vec2 bufSpeed;
    float angX = 0;
    float angY = 0;
    float smoothTime2 = 0.025f;
    float maxTopAng = 75;
    float maxBottompAng = -85;
    float sensitivityX = 1.38f;
    float camDistanceSpeed = 2.99f;
    engine::Vec3 relVel;
    float w = 0.3f;
    float h = 0.18f;
    float dist = 0;
    engine::Vec3 targetPos;
    engine::Vec3 pivotRelCenter;
    float curShoulderLength = 0;

    static void Reflect(engine::TypeBuilder<TPSCamera>& t);

    void OnCreate() override;
    // The enabling step.
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Routine OpeningRoutine() override;
    void Enable() override;
    void Disable() override;
    void UpdateBulletPoint() override;

    float CameraDistance() const { return normalDistanceFromPivotToCamera; }
    void SetCameraDistance(float distance) { normalDistanceFromPivotToCamera = distance; }
    float CameraPivotShoulderLength() const { return pivotShoulderLength; }
    void SetCameraPivotShoulderLength(float length);
    // Turns the view to this heading (degrees), looking level, at once.
    void FaceHeading(float yaw);

private:
    // The point beside which the pivot sits: the character's place at the pivot's height.
    engine::Vec3 PivotCentre() const;
    void AccumulateLook();
    void TurnPivots(float dt);
    void ProbeShoulder();
    void ProbeDistance(float dt);
    void MoveCamera(float dt);
};

}  // namespace game
