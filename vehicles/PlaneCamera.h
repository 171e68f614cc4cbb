#pragma once
// The aeroplane camera: a rig that glides after the aircraft and turns with it, rolling the
// view with the wings, the camera on a pivot behind and above. Each time it is switched on it
// builds a fresh rig at the world origin, which then catches up with the aircraft.
#include "engine/math/Vec.h"
#include "engine/render/FollowTargetRig.h"

namespace game {

class PlaneCamera : public engine::FollowTargetRig {
    TR_COMPONENT(PlaneCamera, engine::FollowTargetRig)
public:
    static inline const engine::Vec3 kPivotOffset{0, 6.69f, -14.5f};

    float m_MoveSpeed = 3;
    float m_TurnSpeed = 1;
    float m_RollSpeed = 0.2f;
    bool m_FollowVelocity = false;
    bool m_FollowTilt = true;
    float m_SpinTurnLimit = 90;
    float m_TargetVelocityLowerLimit = 4;
    float m_SmoothTurnTime = 0.2f;
    float m_LastFlatAngle = 0;
    float m_CurrentTurnAmount = 0;
    float m_TurnSpeedVelocityChange = 0;
    engine::Vec3 m_RollUp = engine::Vec3::Up();
    engine::Ref<engine::Transform> camRig;
    engine::Ref<engine::Transform> camPivot;

    static void Reflect(engine::TypeBuilder<PlaneCamera>& t);

    void SeTarget(engine::Transform* newTarget) { SetTarget(newTarget); }
    void Enable();
    void Disable();
    static PlaneCamera* CopyComponent(const PlaneCamera& original, engine::Entity& destination);
    void FollowTarget(float deltaTime) override;
};

}  // namespace game
