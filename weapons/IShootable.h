#pragma once
// A weapon owner, character or armed vehicle: what its guns and the fire control ask of it. The
// owner relays the shots to the other clients through its own network view.
#include "engine/math/Vec.h"

namespace game {

class IShootable {
public:
    virtual ~IShootable() = default;
    virtual void StartShoot(float holdStrength) = 0;
    virtual void StopShooting() = 0;
    // A synchronised gun's shot on the owner: every client fires it from these values.
    // `rot` is in Euler degrees.
    virtual void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                  float timeSinceGameStart) = 0;
};

}  // namespace game
