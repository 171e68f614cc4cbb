#pragma once
// The player character. On its owner's client it walks and runs from the stick, falls, jumps,
// flies the jetpack and turns its body towards where the camera aims; every copy leans its body
// with the arms and lays its blob shadow on the ground. It moves only through its character
// controller, never through rigid-body physics.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class CharacterController;
class Entity;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class IMatchCharacter;
class JetPack;

class CharacterMotor : public engine::Component {
    TR_COMPONENT(CharacterMotor, engine::Component)
public:
    // The climb while the jetpack is held.
    static constexpr float kJetPackClimbSpeed = 8.95f;
    // How long a jump press waits for the ground, in checks one frame apart.
    static constexpr int kJumpChecks = 10;
    // Turning speed towards the aim point, degrees per second.
    static constexpr float kTurnSpeed = 600.0f;
    // Longest sight line for the player tags.
    static constexpr float kSightDistance = 120.0f;

    // ---- locomotion
    engine::Vec2 moveNormalDir;  // stick: x sideways (right +), y forward; each in [-1, 1]
    float vertVelocity = 0;      // units/s, up positive
    engine::Ref<engine::CharacterController> characterController;
    float gravity = 20;
    float currentSpeed = 7;  // on the ground at full deflection
    float jumpSpeed = 11;
    float MAX_NEGATIVE_SPEED_VALUE = 30;
    engine::Ref<engine::Entity> shadowPlane;
    float timeInAir = 0;
    engine::Ref<engine::Transform> Arms;           // the arms' pitch is the aiming pitch
    engine::Ref<engine::Transform> bodyContainer;  // the visible body
    engine::Ref<engine::Transform> FPSCameraPosition;
    bool isJetFlying = false;
    bool isNowShooting = false;
    engine::Ref<JetPack> myJetPack;
    engine::Vec3 TargetAndLookPoint;
    bool isInRotatingState = false;
    float prevVelocityX = 0;
    float prevVelocityY = 0;
    engine::LayerMask shadowPlaneLayers = engine::LayerMask::Everything();
    float lastAtGunPointTime = 0;  // the local player last had this character in sight

    // ---- network state, life and vehicles
    bool isInCar = false;

    static void Reflect(engine::TypeBuilder<CharacterMotor>& t);

    // The motor of a player character, and of the local player's.
    static CharacterMotor* Of(IMatchCharacter* character);
    static CharacterMotor* Local();

    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

    bool IsMine() const;
    engine::NetworkView* View() const;
    // Hit points above 0 (a character without a life of its own counts as alive).
    bool IsAlive() const;

    void Jump();
    bool IsGrounded() const;
    bool CanJump() const { return IsGrounded(); }
    void SetTargetAndLookPoint(const engine::Vec3& point);
    void SetSpineAngle(float angle);
    engine::Routine RotateToTargetPoint(std::function<void()> actionOnRotationComplete);
    float HorizontalDeltaAngleToTarget() const;
    void OnStartJetFlying();
    void OnStopJetFlying();

    // Firing and the grenade, as the shoot and grenade buttons ask for them.
    void StartShoot(float holdStrength);
    void StopShooting();
    void ThrowGrenade();

    // On the owner: experience for destroying a vehicle.
    void AddExp(int exp);

    // Remote calls.
    void OnJetFlyR();
    void OnJetStopR();
    void StartShootRPC();
    void StopShootingRPC();
    void ThrowGrenadeRPC();

private:
    engine::Routine JumpCRT();
    void StartTurn(std::function<void()> actionOnRotationComplete = {});
    void StateTransitions();
    void IntegrateVerticalSpeed(float dt);
    void Move(float dt);
    void SightTest();
    void LeanBodyWithArms();
    void PlaceShadow();
    float HeadingToTarget() const;
    // Where another character is aimed at for the sight test.
    engine::Vec3 SightPoint() const;
    void StartJetEngine();
    void StopJetEngine();
};

}  // namespace game
