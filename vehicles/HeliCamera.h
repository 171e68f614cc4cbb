#pragma once
// The helicopter camera: a child of the helicopter's body that glides to a point behind and
// above it, looking slightly down, with a first-person view from the cockpit.
#include "character/BaseCamera.h"

namespace game {

class HeliCamera : public BaseCamera {
    TR_COMPONENT(HeliCamera, BaseCamera)
public:
    static constexpr float kStartBack = 9;
    static constexpr float kFollowBack = 8;
    static constexpr float kUp = 4.05f;
    static constexpr float kPitch = 9;

    engine::Ref<engine::Transform> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;
    engine::Ref<engine::Transform> fpsTargetPivot;

    static void Reflect(engine::TypeBuilder<HeliCamera>& t);

    void FixedUpdate() override;
    void LateUpdate() override;

    void SeTarget(engine::Transform* target);
    void SetTarget(engine::Transform* target) override { SeTarget(target); }
    void Enable() override;
    void Disable() override;
    void EnterFPSMode();
    bool InFPSMode() const { return fpsTargetPivot.Get() != nullptr; }
};

}  // namespace game
