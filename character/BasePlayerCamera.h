#pragma once
// The common part of the on-foot cameras: waiting for the local player, and the aim ray that
// every frame finds the point the player's weapon shoots at and lights the crosshair up over an
// enemy.
#include "character/BaseCamera.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class CharacterMotor;
class IMatchCharacter;
class PlayerWeaponManager;

class BasePlayerCamera : public BaseCamera {
    TR_COMPONENT(BasePlayerCamera, BaseCamera)
public:
    // How far a shot can reach, and where it aims when nothing is under the crosshair.
    static constexpr float kAimRayLength = 300.0f;
    static constexpr float kFreeAimDistance = 60.0f;

    engine::Ref<CharacterMotor> ourPlayer;
    engine::LayerMask bulletsTargetLayerMask = engine::Layers::DefaultRaycastMask();
    engine::Ray ray;
    engine::RaycastHit hitinfo;
    engine::Ref<IMatchCharacter> bufHitPlayer;  // the character under the crosshair
    bool hasTarget = false;                     // the crosshair is highlighted
    // The world point the local player's weapon shoots at (also handed to its weapon manager).
    engine::Vec3 bulletTargetPoint;

    static void Reflect(engine::TypeBuilder<BasePlayerCamera>& t);

    void Start() override;

    virtual engine::Routine OpeningRoutine();
    virtual void UpdateBulletPoint();
    // The opening routine has set the camera up; until then it takes no switching.
    bool IsOpened() const { return opened_; }

protected:
    void MarkOpened() { opened_ = true; }
    // The match controller, the local character and the game window are all there.
    static bool PlayerSceneReady();
    static PlayerWeaponManager* WeaponManagerOf(CharacterMotor* character);

private:
    bool opened_ = false;
    void SetHasTarget(bool highlighted);
    void SetBulletTargetPoint(const engine::Vec3& point);
    // Where the aim sprite is, in screen pixels with the origin at the bottom left.
    engine::Vec3 AimScreenPoint() const;
};

}  // namespace game
