#pragma once
// The first-person camera: it sits in the local character's head, turns the character with
// horizontal looks and pitches its arms with vertical ones (70 degrees up and down at most), and
// has a sniper zoom with a narrow view and slower looks.
#include "character/BasePlayerCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"

namespace game {

class FPSCamera : public BasePlayerCamera {
    TR_COMPONENT(FPSCamera, BasePlayerCamera)
public:
    static constexpr float kNearClipPlane = 0.17f;
    // A drag across the whole screen turns this many degrees (times the sensitivity).
    static constexpr float kYawPerScreenWidth = 350.0f;
    static constexpr float kPitchPerScreenHeight = 260.0f;
    // The arms' pitch limits as local Euler angles: 70 degrees up, 70 degrees down.
    static constexpr float kTopPitch = 290.0f;
    static constexpr float kBottomPitch = 70.0f;

    static inline engine::Instance<FPSCamera> instance;
    static inline engine::PerWorld<engine::Event<>> Enabled;
    static inline engine::PerWorld<engine::Event<>> Disabled;

    bool isInSniperMode = false;
    float smoothTime = 0.1f;
    float sencitivity = 0.65f;
    float normalFieldOfView = 65;
    float sniperFieldOfView = 20;
    float normalSmoothTime = 0.1f;
    float sniperSmoothTime = 0.1f;
    float normalSencitivity = 0.65f;
    float sniperSencitivity = 0.25f;
    engine::Vec2 mouseDelta;
    engine::Vec2 mouseDeltaVel;
    float XAngle = 0;
    engine::Vec2 anglesDelta;

    static void Reflect(engine::TypeBuilder<FPSCamera>& t);

    // The enabling step; the character also runs it when it comes back from pause mode.
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Routine OpeningRoutine() override;
    void Enable() override;
    void Disable() override;
    void EnterSniperMode() override;
    // Turns the local character to this heading (degrees) and the view level, at once.
    void FaceHeading(float yaw);

private:
    void OnMatchFinished();
    // Puts the camera into the local character's head; false without a character.
    bool AttachToHead();
    void TurnWithLook(CharacterMotor& player, float dt);
    void ApplyPitchLimits(CharacterMotor& player);
    bool CharacterReady() const;

    engine::EventToken matchFinishedToken_ = 0;
};

}  // namespace game
